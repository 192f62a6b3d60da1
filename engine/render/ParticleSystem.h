#pragma once
// A small particle system: particles are emitted at a rate (and all at once with `burst`)
// from a cone around the node's forward axis, live `startLifetime` seconds, move at
// `startSpeed` with gravity, and are drawn as screen-facing squares of `startSize`.
// Play, Stop (emission ends, living particles finish), Pause, Clear. When it has stopped and
// its last particle is gone it reports once: "OnParticleSystemStopped" is sent to the node's
// components and the stop listeners are called. Randomness is seeded, so runs repeat.
#include <functional>
#include <random>
#include <vector>

#include "engine/reflect/Delegate.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleStopAction : int { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

class ParticleSystem : public Renderer {
    SPROUT_OBJECT(ParticleSystem, Renderer)
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at the end of a particle's life (alpha fades)
    float gravityModifier = 0;
    int maxParticles = 1000;
    bool worldSpace = false;  // simulate in the world, not moving with the node
    float rateOverTime = 10;
    int burst = 0;            // particles emitted at once when playing starts
    float shapeAngle = 25;    // cone half angle, degrees
    float shapeRadius = 0;    // emission disc radius, world units
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t randomSeed = 1;

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }

    void Play();
    void Stop();  // stops emitting; particles alive finish their lives
    void Pause();
    void Clear();
    void Simulate(float seconds);  // advances by hand (tests, warm-up)
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool IsEmitting() const { return state_ == State::Playing && emitting_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float GetTime() const { return time_; }

    // Called once each time the system has fully stopped.
    int AddStopListener(std::function<void(ParticleSystem&)> fn);
    void RemoveStopListener(int id);
    Delegate<> onStopped;  // the script-facing form

    void Collect(const RenderView& view, DrawList& list) override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vector3 position, velocity;
        float age, life, size;
    };
    void Emit(int count);
    void Step(float dt);
    void ReportStopped();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool reported_ = true;
    float time_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    Ref<Sprite> sprite_;
    std::vector<std::pair<int, std::function<void(ParticleSystem&)>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
