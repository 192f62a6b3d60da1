/*
 * Fills the registry it is given with the mini-game enums and components in one straight pass,
 * keeping no state of its own. Components such as MoveFollowObj and QueueMove describe their
 * fields and methods in a static Reflect, so the lines here only have to name the type. Enums have
 * no such function, and their name and number tables are written out in place. The facade entries
 * of LuaCallMinigames go in last, when the components and enums are already registered. A new
 * component needs its header in the include list and its own Register line.
 */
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
#include "minigames/Bird1.h"
#include "minigames/SlingshotLevelControl.h"
#include "minigames/SlingshotTarget.h"
#include "minigames/SplinePath.h"
#include "minigames/SprayWater.h"
#include "minigames/TakeShower.h"
#include "minigames/WaterDrop.h"
#include "minigames/WaterPipe.h"
#include "minigames/WheelRotate.h"

// Road runner, bubbles, snake, steered runners and the catch-the-fish game.
#include "minigames/BlowItem.h"
#include "minigames/BubbleCreator.h"
#include "minigames/BubbleRise.h"
#include "minigames/BubbleUp.h"
#include "minigames/CharacterMove.h"
#include "minigames/GravityCenterMove.h"
#include "minigames/RoadCreator.h"
#include "minigames/RoadLoop.h"
#include "minigames/Cake.h"
#include "minigames/Snake.h"
#include "minigames/SnakeHead.h"
#include "minigames/BigShark.h"
#include "minigames/EatenFish.h"
#include "minigames/FreeRunning.h"
#include "minigames/GreenFrog.h"
#include "minigames/CatchInfo.h"
#include "minigames/TwoFish.h"

// Nothing here guards against a second call: each call makes the same registrations on the
// registry again. The types are grouped by game, with the enum tables standing among the
// components of their group.
void RegisterMinigameTypes(engine::TypeRegistry& r) {
    // The names and numbers of this and the other enum tables are literals with no link to a C++
    // enum, so a change to the values on the C++ side has to be repeated here by hand.
    r.Enum("BoneFollowType", {{"Position", 0}, {"Rotate", 1}});
    // The axes are not in x, y, z order: 0 is y, 1 is x and 2 is z. A number picked from the usual
    // order would select another axis, 0 giving y rather than x.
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
    r.Register<Bird1>();
    r.Register<SlingshotTarget>();
    // Pig1, Wood1 and Wood2 have no include named after them; their declarations arrive through
    // other headers of the list. Dropping an include that looks unneeded can therefore break these
    // lines.
    r.Register<Pig1>();
    r.Register<Wood1>();
    r.Register<Wood2>();
    r.Register<SlingshotLevelControl>();
    // The numbered level controls are types of their own, so the entry for SlingshotLevelControl
    // does not cover them and a further level class needs another line.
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
    // RaceCar and RaceMyCar name CarBase as their base in Reflect, and it is entered ahead of
    // them; keep that order when adding another car.
    r.Register<CarBase>();
    r.Register<RaceCar>();
    r.Register<RaceMyCar>();
    r.Register<WheelRotate>();
    // (end of the block)
    // --- Road runner, endless road, tilt steering; bubble emitters and blow triggers; snake; steered runners and escaping fish; catch-the-fish ---
    r.Enum("BubbelType", {{"NORMAL", 0}, {"ANIMATION", 1}});
    r.Register<RoadLoop>();
    r.Register<CharacterMove>();
    r.Register<RoadCreator>();
    r.Register<GravityCenterMove>();
    r.Register<BubbleRise>();
    r.Register<BubbleUp>();
    r.Register<BubbleCreator>();
    r.Register<BlowItem>();
    // Give a new kind the next free number, 5. Renumbering to fit one in the middle would make a
    // stored 2 stop meaning Normal.
    r.Enum("CakeType", {{"Like3", 0}, {"Is3", 1}, {"Normal", 2}, {"Surprise", 3}, {"NotEat", 4}});
    r.Register<Snake>();
    r.Register<SnakeHead>();
    r.Register<Cake>();
    r.Register<FreeRunning>();
    r.Register<GreenFrog>();
    r.Register<BigShark>();
    r.Register<EatenFish>();
    // The names are plain strings, so a lookup by name has to use the spelling given here,
    // "Swiming" included.
    r.Enum("EFishState", {{"Enter", 0}, {"Swiming", 1}, {"Flow", 2}, {"Catching", 3}, {"Escape", 4}, {"Over", 5}});
    r.Register<CatchInfo>();
    r.Register<TwoFish>();
    // --- end of road runner, bubbles, snake, steered runners and fish ---
    LuaCallMinigames::Register(r);
}
