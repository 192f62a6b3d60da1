// 200 skeletons of 40 bones and 30 attachments (15 regions, 15 weighted meshes), each playing
// two animations on two tracks: the state's time, the pose, world transforms and vertex
// positions per frame, against a hand-written loop that samples the same keys, builds the same
// transforms and applies the same vertex weights. Also prints the C++ allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "services/AllocCounter.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

// The first kRegions slots hold regions and the rest hold meshes; both frame loops and the
// baseline's tables depend on that split.
constexpr int kSkeletons = 200, kBones = 40, kRegions = 15, kMeshes = 15, kMeshVerts = 8;
constexpr float kStep = 1.f / 60;

// Keys per animated bone: three rotation keys and two translation keys (linear).
struct BenchKeys {
    // Values are offsets from the setup pose, not absolute angles or positions; times are in
    // seconds and ascending.
    float rotT[3], rotV[3];
    float trT[2], trX[2], trY[2];
};

std::shared_ptr<SkeletonData> MakeBenchData() {
    auto d = std::make_shared<SkeletonData>();
    d->name = "bench";
    auto page = std::make_shared<AtlasPage>();
    page->name = "p";
    page->width = page->height = 256;
    d->pages.push_back(page);
    auto region = std::make_shared<AtlasRegion>();
    region->name = "r";
    region->page = page;
    region->width = region->height = region->originalWidth = region->originalHeight = 16;
    region->UpdateUVs();
    d->regions.push_back(region);
    for (int i = 0; i < kBones; ++i) {
        BoneData b;
        b.index = i;
        b.name = "b" + std::to_string(i);
        // Makes a binary tree in which a parent's index is lower than its child's: bone 5 hangs
        // from 2, bone 39 from 19. The hand loop relies on this to finish all bones in one forward
        // pass.
        b.parent = i == 0 ? -1 : (i - 1) / 2;
        b.x = i == 0 ? 0 : 10.f + i % 3;
        b.y = i == 0 ? 0 : 4.f - i % 5;
        b.rotation = static_cast<float>(i * 7 % 40);
        d->bones.push_back(b);
    }
    auto skin = std::make_unique<Skin>("default");
    for (int s = 0; s < kRegions + kMeshes; ++s) {
        SlotData sd;
        sd.index = s;
        sd.name = "s" + std::to_string(s);
        // Spreads the slots over the bones: slot 0 uses bone 1, slot 14 uses bone 3 (43 % 40).
        // Only slot 13 lands on the root, and it is a region.
        sd.bone = (s * 3 + 1) % kBones;
        sd.attachment = "a";
        d->slots.push_back(sd);
        if (s < kRegions) {
            auto r = std::make_shared<RegionAttachment>();
            r->name = "a";
            r->region = region;
            r->width = r->height = 16;
            r->UpdateOffsets();
            r->UpdateUVs();
            skin->SetAttachment(s, "a", r);
        } else {
            auto m = std::make_shared<MeshAttachment>();
            m->name = "a";
            m->region = region;
            m->vertexCount = kMeshVerts;
            for (int v = 0; v < kMeshVerts; ++v) {
                // Lays the vertices out as two rows of four: u runs 0, 1/3, 2/3, 1 and v is 0 for
                // the first row, 1 for the second.
                m->regionUVs.insert(m->regionUVs.end(), {(v % 4) / 3.f, static_cast<float>(v / 4)});
                // Two bones per vertex: the slot's bone and its parent.
                int b0 = sd.bone, b1 = d->bones[static_cast<size_t>(sd.bone)].parent;
                // The root has parent -1, which is no valid bone index. With the present counts no
                // mesh slot sits on the root, so this matters only if the constants change.
                if (b1 < 0) b1 = 0;
                // Each vertex takes three ints, the influence count and then the bone indices. The
                // baseline steps through this array with the same stride of 3.
                m->bones.insert(m->bones.end(), {2, b0, b1});
                // Even vertices give the slot's bone 0.25 and odd ones 0.75; the parent gets 1 -
                // w, so the weights of a vertex sum to 1.
                float w = 0.25f + 0.5f * (v % 2);
                // Six floats per vertex: x, y and weight for the first bone, then the same for the
                // second, each position in its own bone's space.
                m->vertices.insert(m->vertices.end(), {v * 2.f, v * 1.f - 3, w, v * 1.5f, 2.f - v, 1 - w});
            }
            for (int t = 0; t < 3; ++t) m->triangles.insert(m->triangles.end(), {uint16_t(t), uint16_t(t + 1), uint16_t(t + 4)});
            m->UpdateUVs();
            skin->SetAttachment(s, "a", m);
        }
    }
    d->skins.push_back(std::move(skin));
    // "walk" keys every bone (track 0); "look" keys half of them (track 1, half weight).
    for (int a = 0; a < 2; ++a) {
        auto anim = std::make_unique<SkelAnimation>();
        anim->name = a == 0 ? "walk" : "look";
        anim->duration = a == 0 ? 1.f : 0.8f;
        // For a = 0 this visits each bone from 0; for a = 1 it starts at 1 and steps by 2, keying
        // the 20 odd bones.
        for (int i = a; i < kBones; i += a + 1) {
            SkelTimeline rot;
            rot.kind = TimelineKind::Rotate;
            rot.target = i;
            rot.times = {0, anim->duration / 2, anim->duration};
            // Swings out and back, so the loop closes without a jump; bone 10 peaks at 30 degrees
            // halfway through.
            rot.values = {0, 20.f + i, 0};
            rot.curves.resize(3);
            anim->timelines.push_back(rot);
            SkelTimeline tr;
            tr.kind = TimelineKind::Translate;
            tr.target = i;
            tr.times = {0, anim->duration};
            // Flat x, y pairs, one per key: (0, 0) at the start and (2, -1) at the end.
            tr.values = {0, 0, 2.f, -1.f};
            tr.curves.resize(2);
            anim->timelines.push_back(tr);
        }
        anim->Finish();
        d->animations.push_back(std::move(anim));
    }
    return d;
}

// The library side of the comparison. All skeletons and states share one SkeletonData, and data is
// declared first so that it exists before the constructor body uses it.
struct BenchWorld {
    std::shared_ptr<SkeletonData> data = MakeBenchData();
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    std::vector<std::unique_ptr<SkelState>> states;
    std::vector<float> out;
    BenchWorld() {
        for (int i = 0; i < kSkeletons; ++i) {
            skeletons.push_back(std::make_unique<Skeleton>(data));
            auto st = std::make_unique<SkelState>(data);
            // Staggers the skeletons by 10 ms so they do not all sample the same moment. The
            // baseline seeds its walk times with the same formula, and the two must stay equal.
            st->SetAnimation(0, "walk", true)->trackTime = i * 0.01f;
            st->SetAnimation(1, "look", true)->alpha = 0.5f;
            states.push_back(std::move(st));
        }
        // Each skeleton writes (15 * 4 + 15 * 8) * 2 = 360 floats, 72,000 in total. Frame()
        // advances a raw pointer with no bounds check, so this size must follow any change to the
        // counts.
        out.resize(static_cast<size_t>(kSkeletons) * (kRegions * 4 + kMeshes * kMeshVerts) * 2);
    }
    // One frame: time, pose, world transforms, vertex positions.
    void Frame() {
        float* o = out.data();
        for (int i = 0; i < kSkeletons; ++i) {
            Skeleton& sk = *skeletons[static_cast<size_t>(i)];
            SkelState& st = *states[static_cast<size_t>(i)];
            // The order matters: the advanced time selects the keys, Apply() poses the bones, and
            // the world transforms must be built from that pose before vertices are computed.
            st.Update(kStep);
            st.Apply(sk);
            sk.UpdateWorldTransform();
            const auto& bones = sk.Bones();
            for (int s : sk.DrawOrder()) {
                const Slot& slot = sk.Slots()[static_cast<size_t>(s)];
                const Attachment* a = slot.attachment.get();
                // Each slot must have an attachment here, and anything that is not a region is
                // cast to a mesh; the bench data contains only those two kinds.
                if (a->Type() == AttachmentType::Region) {
                    static_cast<const RegionAttachment*>(a)->ComputeWorldVertices(bones[static_cast<size_t>(slot.boneIndex)], o);
                    o += 8;
                } else {
                    static_cast<const MeshAttachment*>(a)->ComputeWorldVertices(sk, slot, o);
                    o += 2 * kMeshVerts;
                }
            }
        }
        // Makes the buffer count as used, so the compiler cannot discard the work that fills it.
        benchmark::DoNotOptimize(out.data());
    }
};

// The same work written out by hand over plain arrays.
struct BenchBaseline {
    // One bone of one skeleton: x, y and rot are the local pose, rebuilt each frame, and the last
    // six fields the world transform, where world x = a * x + b * y + wx and world y = c * x + d *
    // y + wy.
    struct Bone {
        int parent;
        float sx, sy, srot;  // setup
        float x, y, rot;
        float a, b, c, d, wx, wy;
    };
    struct Vert {
        int b0, b1;
        float x0, y0, w0, x1, y1, w1;
    };
    std::vector<Bone> bones;           // kSkeletons * kBones
    std::vector<float> trackTime[2];
    std::vector<BenchKeys> keys[2];    // per bone, per animation
    // 1 where the animation has timelines for the bone; the other entries of keys stay zero and
    // are not sampled.
    std::vector<char> keyed[2];
    std::vector<int> slotBone;
    std::vector<float> regionOffsets;  // kRegions * 8
    std::vector<Vert> meshVerts;       // kMeshes * kMeshVerts
    std::vector<float> out;
    // Repeats the durations set in MakeBenchData(); the two must be changed together.
    float duration[2] = {1.f, 0.8f};

    explicit BenchBaseline(const SkeletonData& d) {
        for (int s = 0; s < kSkeletons; ++s)
            for (const auto& b : d.bones)
                bones.push_back({b.parent, b.x, b.y, b.rotation, b.x, b.y, b.rotation, 1, 0, 0, 1, 0, 0});
        for (int a = 0; a < 2; ++a) {
            keys[a].resize(kBones);
            keyed[a].assign(kBones, 0);
            for (const auto& t : d.animations[static_cast<size_t>(a)]->timelines) {
                BenchKeys& k = keys[a][static_cast<size_t>(t.target)];
                keyed[a][static_cast<size_t>(t.target)] = 1;
                // Splits the flat timeline values into separate arrays, so translation values {0,
                // 0, 2, -1} become trX = {0, 2} and trY = {0, -1}.
                if (t.kind == TimelineKind::Rotate)
                    for (int j = 0; j < 3; ++j) k.rotT[j] = t.times[j], k.rotV[j] = t.values[j];
                else
                    for (int j = 0; j < 2; ++j) k.trT[j] = t.times[j], k.trX[j] = t.values[2 * j], k.trY[j] = t.values[2 * j + 1];
            }
            for (int s = 0; s < kSkeletons; ++s) trackTime[a].push_back(a == 0 ? s * 0.01f : 0.f);
        }
        const Skin& skin = *d.skins[0];
        for (int s = 0; s < kRegions + kMeshes; ++s) {
            slotBone.push_back(d.slots[static_cast<size_t>(s)].bone);
            auto att = *skin.Find(s, "a");
            if (s < kRegions) {
                auto* r = static_cast<RegionAttachment*>(att.get());
                regionOffsets.insert(regionOffsets.end(), r->offsets, r->offsets + 8);
            } else {
                auto* m = static_cast<MeshAttachment*>(att.get());
                for (int v = 0; v < kMeshVerts; ++v) {
                    const float* p = &m->vertices[static_cast<size_t>(v) * 6];
                    const int* b = &m->bones[static_cast<size_t>(v) * 3];
                    // b[0] is the influence count, which is 2 for each bench vertex, so only the
                    // two bone indices after it are kept.
                    meshVerts.push_back({b[1], b[2], p[0], p[1], p[2], p[3], p[4], p[5]});
                }
            }
        }
        out.resize(static_cast<size_t>(kSkeletons) * (kRegions * 4 + kMeshes * kMeshVerts) * 2);
    }
    // Finds the last key at or before time and interpolates to the next one; at or past the last
    // key it returns the last value. With times {0, 0.5, 1}, values {0, 30, 0} and time 0.75, k is
    // 1, f is 0.5 and the result is 15.
    static float Lerp(const float* t, const float* v, int n, float time) {
        int k = 0;
        while (k + 1 < n && t[k + 1] <= time) ++k;
        if (k + 1 >= n) return v[n - 1];
        float f = (time - t[k]) / (t[k + 1] - t[k]);
        return v[k] + (v[k + 1] - v[k]) * f;
    }
    void Frame() {
        float* o = out.data();
        for (int s = 0; s < kSkeletons; ++s) {
            Bone* bs = &bones[static_cast<size_t>(s) * kBones];
            float tt[2];
            for (int a = 0; a < 2; ++a) {
                // The stored time keeps growing and only the sampled copy wraps. Skeleton 150
                // starts its walk at 1.5 s, so its first frame samples at about 0.517 s.
                trackTime[a][static_cast<size_t>(s)] += kStep;
                tt[a] = std::fmod(trackTime[a][static_cast<size_t>(s)], duration[a]);
            }
            for (int i = 0; i < kBones; ++i) {
                Bone& b = bs[i];
                // Starts again from the setup pose; otherwise the blends below would build on the
                // previous frame's result.
                b.x = b.sx;
                b.y = b.sy;
                b.rot = b.srot;
                for (int a = 0; a < 2; ++a) {
                    // Skipping is not just cheaper: sampling the zero keys at half weight would
                    // pull an unkeyed bone halfway back to its setup pose.
                    if (!keyed[a][static_cast<size_t>(i)]) continue;
                    float alpha = a == 0 ? 1.f : 0.5f;
                    const BenchKeys& k = keys[a][static_cast<size_t>(i)];
                    float r = b.srot + Lerp(k.rotT, k.rotV, 3, tt[a]);
                    // Takes the shorter way round, so a difference of 200 degrees would become
                    // -160. The bench keys keep the difference within 59 degrees, so neither
                    // correction is taken here.
                    float d = std::fmod(r - b.rot, 360.f);
                    if (d > 180) d -= 360;
                    if (d < -180) d += 360;
                    b.rot += d * alpha;
                    // Moves from the result of the earlier track towards this track's value. If
                    // walk samples an x offset of 1 and look one of 0.5, the bone ends at sx +
                    // 0.75.
                    b.x += (b.sx + Lerp(k.trT, k.trX, 2, tt[a]) - b.x) * alpha;
                    b.y += (b.sy + Lerp(k.trT, k.trY, 2, tt[a]) - b.y) * alpha;
                }
                // The y axis is the x axis turned by 90 degrees. At a rotation of 90 the columns
                // are (0, 1) and (-1, 0).
                float rx = b.rot * kDeg2Rad, ry = (b.rot + 90.f) * kDeg2Rad;
                float la = std::cos(rx), lb = std::cos(ry), lc = std::sin(rx), ld = std::sin(ry);
                // A root has nothing to combine with, so its local transform is already its world
                // transform.
                if (b.parent < 0) {
                    b.a = la, b.b = lb, b.c = lc, b.d = ld, b.wx = b.x, b.wy = b.y;
                    continue;
                }
                // Already computed in this pass, because parents come before their children.
                const Bone& p = bs[b.parent];
                b.wx = p.a * b.x + p.b * b.y + p.wx;
                b.wy = p.c * b.x + p.d * b.y + p.wy;
                b.a = p.a * la + p.b * lc;
                b.b = p.a * lb + p.b * ld;
                b.c = p.c * la + p.d * lc;
                b.d = p.c * lb + p.d * ld;
            }
            for (int r = 0; r < kRegions; ++r) {
                const Bone& b = bs[slotBone[static_cast<size_t>(r)]];
                const float* off = &regionOffsets[static_cast<size_t>(r) * 8];
                for (int c = 0; c < 4; ++c) {
                    *o++ = b.a * off[2 * c] + b.b * off[2 * c + 1] + b.wx;
                    *o++ = b.c * off[2 * c] + b.d * off[2 * c + 1] + b.wy;
                }
            }
            // The vertices are shared by all skeletons; their bone indices are relative to bs, the
            // current skeleton's block.
            for (const Vert& v : meshVerts) {
                const Bone& b0 = bs[v.b0];
                const Bone& b1 = bs[v.b1];
                *o++ = (b0.a * v.x0 + b0.b * v.y0 + b0.wx) * v.w0 + (b1.a * v.x1 + b1.b * v.y1 + b1.wx) * v.w1;
                *o++ = (b0.c * v.x0 + b0.d * v.y0 + b0.wy) * v.w0 + (b1.c * v.x1 + b1.d * v.y1 + b1.wy) * v.w1;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
};

// Built on the first call, which main() makes through ReportAllocations(), so setup stays out of
// the timed loops.
BenchWorld& World() {
    static BenchWorld w;
    return w;
}

void BM_Skeletal(benchmark::State& state) {
    BenchWorld& w = World();
    for (auto _ : state) w.Frame();
}

void BM_Baseline_HandLoop(benchmark::State& state) {
    // Static, so repeated runs of this function reuse the arrays and carry on from their last
    // track times.
    static BenchBaseline b(*World().data);
    for (auto _ : state) b.Frame();
}

BENCHMARK(BM_Skeletal)->MinTime(0.3);
BENCHMARK(BM_Baseline_HandLoop)->MinTime(0.3);

// Runs 120 frames (2 s of animation) uncounted, letting both animations loop at least twice, then
// averages the growth of the allocation counter over 600 frames.
void ReportAllocations() {
    BenchWorld& w = World();
    for (int i = 0; i < 120; ++i) w.Frame();  // steady state
    constexpr int kFrames = 600;
    size_t before = sprout_bench::AllocationCount();
    for (int i = 0; i < kFrames; ++i) w.Frame();
    size_t after = sprout_bench::AllocationCount();
    std::printf("C++ allocations per frame with %d skeletons: %.3f\n", kSkeletons,
                static_cast<double>(after - before) / kFrames);
}

}  // namespace

int main(int argc, char** argv) {
    ReportAllocations();
    // The benchmark names must match the functions registered above.
    return sprout_bench::RunAndReport(argc, argv, {{"skeletal_200x40", "BM_Skeletal", "BM_Baseline_HandLoop", 1.5}});
}
