// The slingshot game: damage pictures and breaking by squared impact speed, and the star score
// each level control hands to the result panel 6 s after the last pig or bird is gone.
#include "engine/reflect/TypeBuilder.h"
#include "minigames/SlingshotLevelControl.h"
#include "minigames/SlingshotTarget.h"
#include "tests/minigames/MinigameWorld.h"

namespace minigames_test {
namespace {

// The result panel's two fields, as the level map layer declares them.
class FinishUi : public Component {
    SPROUT_OBJECT(FinishUi, Component)
public:
    int MyScore = -1;
    bool isFinish = false;
    static void Reflect(TypeBuilder<FinishUi>& t) {
        t.Base<Component>().Field("MyScore", &FinishUi::MyScore, "").Field("isFinish", &FinishUi::isFinish, "");
    }
};

class SlingshotTest : public MinigameWorld {
protected:
    void SetUp() override {
        MinigameWorld::SetUp();
        TypeRegistry::Get().Register<FinishUi>();
    }
};

// Thresholds 1, 4, 9, 16: a speed exactly on a threshold changes nothing; above 16 it breaks.
TEST_F(SlingshotTest, DamagePicturesAndBreaking) {
    Node* n = Picture("Wood", {0, 0, 0});
    auto* w = n->AddComponent<Wood1>();
    w->damageImpactSpeedSqr1 = 1, w->damageImpactSpeedSqr2 = 4, w->damageImpactSpeedSqr3 = 9, w->damageImpactSpeedSqr4 = 16;
    auto* r = n->GetComponent<SpriteRenderer>();
    Sprite* start = r->GetSprite();
    auto s1 = std::make_shared<Sprite>(), s2 = std::make_shared<Sprite>(), s3 = std::make_shared<Sprite>();
    w->sprite1 = s1.get(), w->sprite2 = s2.get(), w->sprite3 = s3.get();
    struct Case {
        float s;
        Sprite* shown;
    } cases[] = {{0.5f, start}, {1, start}, {2, s1.get()}, {4, s1.get()}, {5, s2.get()}, {9, s2.get()}, {10, s3.get()}, {16, s3.get()}};
    for (const Case& c : cases) {
        w->Hit(c.s);
        EXPECT_EQ(r->GetSprite(), c.shown) << c.s;
    }
    Ref<Node> alive(n);
    w->Hit(17);
    EXPECT_FALSE(r->GetEnabled());
    RunUntil(Time::time() + 0.9);
    EXPECT_TRUE(alive);
    RunUntil(Time::time() + 0.2);
    EXPECT_FALSE(alive);
}

// Scores from the counts of the last frame tick, 6 s after one of the two sets became empty.
TEST_F(SlingshotTest, LevelScores) {
    struct Case {
        int level, pigs, birds, score;
    } cases[] = {{1, 1, 0, 0}, {1, 2, 0, 3}, {1, 0, 1, 3}, {2, 1, 0, 0}, {2, 0, 1, 3}, {2, 0, 2, 2},
                 {3, 1, 0, 0}, {3, 0, 2, 3}, {3, 0, 1, 2}, {3, 0, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", pigs " << c.pigs << ", birds " << c.birds);
        Node* root = Node::Create("Level");
        auto* ui = Node::Create("Finish", root->GetTransform())->AddComponent<FinishUi>();
        for (int i = 0; i < c.pigs; ++i) Node::Create("pig", root->GetTransform())->SetTag("Pig1");
        for (int i = 0; i < c.birds; ++i) Node::Create("bird", root->GetTransform())->SetTag("Bird1");
        Node* ctl = Node::Create("Control", root->GetTransform());
        SlingshotLevelControl* l = nullptr;
        if (c.level == 1) l = ctl->AddComponent<SlingshotLevel1Control>();
        else if (c.level == 2) l = ctl->AddComponent<SlingshotLevel2Control>();
        else l = ctl->AddComponent<SlingshotLevel3Control>();
        Frames(1);
        EXPECT_FALSE(l->isFinish);
        RunUntil(Time::time() + 5.9);
        EXPECT_FALSE(ui->isFinish);
        RunUntil(Time::time() + 0.2);
        EXPECT_TRUE(ui->isFinish);
        EXPECT_EQ(ui->MyScore, c.score);
        Object::Destroy(root);
        Frames(1);
    }
}

// While both pigs and birds are left nothing happens; without a result panel, an error line.
TEST_F(SlingshotTest, LevelWaitsAndNeedsAPanel) {
    Node* pig = Node::Create("pig");
    pig->SetTag("Pig1");
    Node::Create("bird")->SetTag("Bird1");
    auto* l = Node::Create("Control")->AddComponent<SlingshotLevel2Control>();
    RunUntil(2);
    EXPECT_TRUE(l->isFinish);
    EXPECT_EQ(l->Pig1s.size(), 1u);
    Object::Destroy(pig);
    RunUntil(Time::time() + 6.2);
    EXPECT_FALSE(l->isFinish);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace minigames_test
