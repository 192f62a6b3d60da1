/*
 * Simulates particles and draws them as camera-facing squares. OnTick and Simulate both advance
 * through Step, which ages and moves particles, removes the dead, emits new ones and detects the
 * end. The state and the emitting flag are separate: after Stop, or once a single run is over, the
 * system stays Playing without emitting until its last particle dies, and then ReportStopped runs.
 * Collect only reads the particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
constexpr int kParticleLimit = 100000;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::OnStart() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Resuming keeps the clock, the random sequence and the particles; the code below starts a new
    // run.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    // Reseeding makes each run draw the same random numbers. Particles left from a stopped run
    // stay alive beside the new ones.
    rng_.seed(randomSeed);
    state_ = State::Playing;
    emitting_ = true;
    reported_ = false;
    time_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() {
    if (state_ == State::Stopped) return;
    emitting_ = false;
    // A paused system has to run again, or its particles would never age and the stop would never
    // be reported.
    if (state_ == State::Paused) state_ = State::Playing;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() { particles_.clear(); }

int ParticleSystem::AddStopListener(std::function<void(ParticleSystem&)> fn) {
    listeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void ParticleSystem::RemoveStopListener(int id) {
    // An unknown id removes nothing.
    std::erase_if(listeners_, [&](auto& p) { return p.first == id; });
}

void ParticleSystem::OnTick() {
    if (state_ == State::Playing) Step(Time::deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    // The negated comparison also refuses NaN.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // Advancing by hand starts an idle system. A paused one is stepped too, but stays paused.
    if (state_ == State::Stopped && particles_.empty()) Play();
    float step = 1.f / 60.f;
    while (seconds > 1e-6f) {
        // Steps are at most 1/60 second, so 0.04 seconds becomes two full steps and one of about
        // 0.0067.
        float dt = std::min(step, seconds);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed.
    int limit = std::clamp(maxParticles, 0, kParticleLimit);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Transform* tr = GetTransform();
    Matrix4x4 toWorld = tr->LocalToWorld();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < limit; ++i) {
        // Each particle takes three random numbers in the order angle, spread, radius; changing
        // that order changes what a given seed produces. The angle serves both direction and
        // position, so particles lean outward from the disc's centre.
        float a = unit(rng_) * 2 * kPi;
        float spread = unit(rng_) * std::clamp(shapeAngle, 0.f, 180.f) * kDeg2Rad;
        Vector3 dir{std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread)};
        // The square root spreads particles evenly over the disc's area: a random 0.25 gives half
        // the radius, and that inner disc holds a quarter of the area.
        float r = std::sqrt(unit(rng_)) * std::max(0.f, shapeRadius);
        Vector3 local{r * std::cos(a), r * std::sin(a), 0};
        Particle p;
        // World-space particles are fixed in the world at birth, while local ones are transformed
        // when drawn and so follow the node. Collect must choose its matrix by the same flag.
        if (worldSpace) {
            p.position = toWorld.MultiplyPoint3x4(local);
            p.velocity = tr->TransformDirection(dir) * startSpeed;
        } else {
            p.position = local;
            p.velocity = dir * startSpeed;
        }
        p.age = 0;
        // The minimum keeps age / life in Collect from dividing by zero.
        p.life = std::max(1e-3f, startLifetime);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    // A bad time step counts as zero, so the check for the end still runs.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local particles need gravity turned into the node's space, so that it still points down in
    // the world when the node is rotated.
    if (!worldSpace) gravity = Quaternion::Inverse(GetTransform()->GetRotation()) * gravity;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position: with gravityModifier 1 and a step of 0.1, a resting
        // particle reaches speed 0.981 and falls 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead first frees room under maxParticles for this step's emission. New
    // particles start moving in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (emitting_) {
        time_ += dt;
        if (!loop && time_ >= duration) {
            emitting_ = false;
        } else {
            // Keeps the overshoot: with duration 5, a time of 5.02 becomes 0.02. The burst is not
            // repeated here.
            if (loop && duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
            // Carries fractions of particles between steps: a rate of 10 adds about 0.167 per 1/60
            // second step, so one particle appears about every sixth step.
            emitDebt_ += std::max(0.f, rateOverTime) * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            if (n > 0) Emit(n);
        }
    }
    if (!emitting_ && particles_.empty()) {
        // Set before reporting, so that a listener calling Play starts a new run that is not
        // overwritten afterwards.
        state_ = State::Stopped;
        ReportStopped();
    }
}

void ParticleSystem::ReportStopped() {
    // Steps after the end, as in a long Simulate, come here again; the flag holds them to one
    // report until Play clears it.
    if (reported_) return;
    reported_ = true;
    // A listener may destroy this system, so the reference is checked again before each further
    // use of members.
    Ref<ParticleSystem> self(this);
    // Looping over a copy lets listeners add or remove entries. One removed during the loop is
    // still called this time.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) {
        if (!self) return;
        fn(*this);
    }
    if (!self) return;
    if (onStopped) onStopped();
    if (!self) return;
    if (stopAction == ParticleStopAction::Callback) GetNode()->SendMessage("OnParticleSystemStopped");
    else if (stopAction == ParticleStopAction::Disable) GetNode()->SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy) Object::Destroy(GetNode());
}

void ParticleSystem::Collect(const RenderView& view, DrawList& list) {
    if (particles_.empty() || !view.camera) return;
    Transform* tr = GetTransform();
    Matrix4x4 toWorld = worldSpace ? Matrix4x4::Identity() : tr->LocalToWorld();
    Vector3 up = view.camera->GetTransform()->Up();
    Vector3 center;
    // The node's own depth sorts the whole system, and if the node cannot be projected no particle
    // is drawn.
    if (!view.ToTarget(tr->GetPosition(), center)) return;
    Sprite* s = sprite_.Get();
    // A sprite takes precedence over the material's texture and limits the coordinates to its own
    // rectangle.
    Texture* tex = s ? s->GetTexture() : MaterialTexture();
    Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
    DrawItem& item = BeginItem(list, tex, center.z);
    Color tint = MaterialColor();
    for (const Particle& p : particles_) {
        Vector3 w = toWorld.MultiplyPoint3x4(p.position);
        Vector3 a, b;
        // Moving the centre up by the particle's size gives its size in pixels at that depth. A
        // particle that fails to project is skipped alone.
        if (!view.ToTarget(w, a) || !view.ToTarget(w + up * p.size, b)) continue;
        float half = 0.5f * Vector2::Distance({a.x, a.y}, {b.x, b.y});
        float t = p.age / p.life;
        Color c = Color::Lerp(startColor, endColor, t) * tint;
        DrawVertex v[4];
        float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
        float us[4] = {uv.x, uv.xMax(), uv.xMax(), uv.x}, vs[4] = {uv.yMax(), uv.yMax(), uv.y, uv.y};
        for (int k = 0; k < 4; ++k) {
            v[k].x = a.x + xs[k] * half;
            // Target y grows downward, so the top corners subtract.
            v[k].y = a.y - ys[k] * half;
            v[k].u = us[k];
            // Sprite coordinates start at the bottom: a rectangle from 0.5 to 1 becomes 0 at the
            // top edge and 0.5 at the bottom.
            v[k].v = 1 - vs[k];
            SetVertexColor(v[k], c);
        }
        list.AddQuad(v[0], v[1], v[2], v[3]);
    }
    list.End(item);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    // The stop action is exposed as an integer, and values outside 0 to 3 leave it unchanged.
    t.Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burst", &ParticleSystem::burst)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Property("stopAction", [](ParticleSystem* p) { return static_cast<int>(p->stopAction); },
                  [](ParticleSystem* p, int a) { if (a >= 0 && a <= 3) p->stopAction = static_cast<ParticleStopAction>(a); }, true)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Property("sprite", &ParticleSystem::GetSprite, &ParticleSystem::SetSprite, true)
        .Field("onStopped", &ParticleSystem::onStopped, "", false)
        .Property("isPlaying", &ParticleSystem::IsPlaying)
        .Property("isPaused", &ParticleSystem::IsPaused)
        .Property("isStopped", &ParticleSystem::IsStopped)
        .Property("isEmitting", &ParticleSystem::IsEmitting)
        .Property("particleCount", &ParticleSystem::ParticleCount)
        .Property("time", &ParticleSystem::GetTime)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Simulate", &ParticleSystem::Simulate);
}

}  // namespace engine
