/*
 * Gives static access to the TimeState of the current World, which World::Frame advances; after
 * World::Reset the values start afresh.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

TimeState& Time::State() { return World::Get().GetTime(); }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Get().GetClock().Now(); }
float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // NaN fails the test and is ignored; 0 is accepted and stops game time.
    if (scale >= 0 && scale == scale) State().timeScale = scale;
}
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
    // A step of zero would make World::Frame run its full 16 fixed steps every frame.
    if (step > 0.0001f) State().fixedDeltaTime = step;
}
long long Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
