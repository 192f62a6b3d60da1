#include "minigames/MinigameTypes.h"

#include "minigames/BackgroundRoll.h"
#include "minigames/CarBase.h"
#include "minigames/CatchCartController.h"
#include "minigames/CatchCollector.h"
#include "minigames/CatchFood.h"
#include "minigames/CatchHook.h"
#include "minigames/CatcherController.h"
#include "minigames/ChaseBhv.h"
#include "minigames/CheckPoints.h"
#include "minigames/CountDown.h"
#include "minigames/DriveManager.h"
#include "minigames/DropOut.h"
#include "minigames/DynamicMap.h"
#include "minigames/ElasticMove.h"
#include "minigames/FloatMove.h"
#include "minigames/FlyEnemy.h"
#include "minigames/FlyHealth.h"
#include "minigames/FlyMove.h"
#include "minigames/FlyPlayer.h"
#include "minigames/FlyScrolling.h"
#include "minigames/FlyShot.h"
#include "minigames/FlyWeapon.h"
#include "minigames/FollowArrows.h"
#include "minigames/FollowNode.h"
#include "minigames/Following.h"
#include "minigames/FollowingBhv.h"
#include "minigames/FollowingFish.h"
#include "minigames/JumpCtrl.h"
#include "minigames/LuaCallMinigames.h"
#include "minigames/MazeMove.h"
#include "minigames/MazeWayPoint.h"
#include "minigames/MoveFollowObj.h"
#include "minigames/MoveTarget.h"
#include "minigames/OceanMove.h"
#include "minigames/OpenFlower.h"
#include "minigames/PathRunning.h"
#include "minigames/QueueMove.h"
#include "minigames/RaceCar.h"
#include "minigames/RaceMyCar.h"
#include "minigames/RandomMove.h"
#include "minigames/RiverMove.h"
#include "minigames/RollMoveCtrol.h"
#include "minigames/SplineMove.h"
#include "minigames/ShowerDriver.h"
#include "minigames/SlingshotLevelControl.h"
#include "minigames/SlingshotTarget.h"
#include "minigames/SplinePath.h"
#include "minigames/SprayWater.h"
#include "minigames/TakeShower.h"
#include "minigames/WaterDrop.h"
#include "minigames/WaterPipe.h"
#include "minigames/WheelRotate.h"

void RegisterMinigameTypes(engine::TypeRegistry& r) {
    r.Enum("BoneFollowType", {{"Position", 0}, {"Rotate", 1}});
    r.Enum("MoveDir", {{"y", 0}, {"x", 1}, {"z", 2}});
    r.Register<Following>();
    r.Register<FollowingBhv>();
    r.Register<ChaseBhv>();
    r.Register<FollowNode>();
    r.Register<FollowArrows>();
    r.Register<MoveFollowObj>();
    r.Register<FollowingFish>();
    r.Register<MazeWayPoint>();
    r.Register<QueueMove>();
    r.Register<MazeMove>();
    r.Register<FloatMove>();
    r.Register<ElasticMove>();
    r.Register<OpenFlower>();
    r.Register<CountDown>();
    r.Register<OceanMove>();
    r.Register<RiverMove>();
    r.Register<BackgroundRoll>();
    r.Register<DynamicMap>();
    r.Register<SplinePath>();
    r.Register<SplineMove>();
    r.Register<PathRunning>();
    r.Register<RollMoveCtrol>();
    r.Register<JumpCtrl>();
    r.Register<RandomMove>();
    r.Register<MoveTarget>();
    r.Register<CheckPoints>();
    // Slingshot, catching, shower, scrolling flight and lane racing games.
    r.Register<SlingshotTarget>();
    r.Register<Pig1>();
    r.Register<Wood1>();
    r.Register<Wood2>();
    r.Register<SlingshotLevelControl>();
    r.Register<SlingshotLevel0Control>();
    r.Register<SlingshotLevel1Control>();
    r.Register<SlingshotLevel2Control>();
    r.Register<SlingshotLevel3Control>();
    r.Register<CatcherController>();
    r.Register<CatchCartController>();
    r.Register<CatchHook>();
    r.Register<CatchCollector>();
    r.Register<CatchFood>();
    r.Register<DropOut>();
    r.Register<ShowerDriver>();
    r.Register<SprayWater>();
    r.Register<WaterDrop>();
    r.Register<TakeShower>();
    r.Register<WaterPipe>();
    r.Register<FlyScrolling>();
    r.Register<FlyMove>();
    r.Register<FlyPlayer>();
    r.Register<FlyEnemy>();
    r.Register<FlyWeapon>();
    r.Register<FlyShot>();
    r.Register<FlyHealth>();
    r.Register<DriveManager>();
    r.Register<CarBase>();
    r.Register<RaceCar>();
    r.Register<RaceMyCar>();
    r.Register<WheelRotate>();
    // (end of the block)
    LuaCallMinigames::Register(r);
}
