/*
 * Enters the level types into the type registry, which makes their Reflect descriptions available
 * to it. A new type of this folder needs its include and its line in the list here.
 */
#include "levels/LevelsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "levels/ChangePage.h"
#include "levels/CloseSub.h"
#include "levels/Closing.h"
#include "levels/Exiting.h"
#include "levels/FinishUi.h"
#include "levels/ForwardBtn.h"
#include "levels/LevelChooseWnd.h"
#include "levels/LevelChooseWndNew.h"
#include "levels/LevelInfo.h"
#include "levels/LevelOneOpen.h"
#include "levels/LevelOneRec.h"
#include "levels/LevelPage.h"
#include "levels/LevelScenes.h"
#include "levels/LoadSceneUI.h"
#include "levels/MapControl.h"
#include "levels/MenuBtn.h"
#include "levels/NavButton.h"
#include "levels/ReloadBtn.h"
#include "levels/Restart.h"
#include "levels/SecondLevelWnd.h"
#include "levels/Setting.h"

void RegisterLevelTypes(engine::TypeRegistry& r) {
    // One type stands for the whole list: once it is found, none of the others is registered
    // either.
    if (r.Find("LevelChooseWndNew")) return;
    r.Register<LevelScenes>();
    r.Register<LevelInfo>();
    r.Register<CloseSub>();
    r.Register<LevelChooseWndNew>();
    r.Register<LevelChooseWnd>();
    r.Register<LevelPage>();
    r.Register<SecondLevelWnd>();
    r.Register<ChangePage>();
    r.Register<MapControl>();
    r.Register<LoadSceneUI>();
    r.Register<FinishUi>();
    // Listed ahead of MenuBtn, which names NavButton as its base, so the base is already known
    // when the derived type is registered.
    r.Register<NavButton>();
    r.Register<MenuBtn>();
    r.Register<ForwardBtn>();
    r.Register<ReloadBtn>();
    r.Register<Restart>();
    r.Register<Setting>();
    r.Register<Closing>();
    r.Register<Exiting>();
    r.Register<LevelOneOpen>();
    r.Register<LevelOneRec>();
}
