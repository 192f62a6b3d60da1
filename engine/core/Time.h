#pragma once
// Frame time as scripts and components see it. Game time is scaled by the time scale;
// unscaled time is not; real time is the clock's time since start-up.

namespace engine {

struct TimeState {
    double time = 0;               // scaled game time
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;           // scaled frame delta
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // one long frame never jumps further
    long long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

class Time {
public:
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float deltaTime();  // the fixed step while physics steps run
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative is refused (stays as it was)
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static long long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static TimeState& State();
};

}  // namespace engine
