// The weapon shop of the menu scene: its six rifles, browsing and tapping, the two sets of price
// labels, buying, and the figures panels' figures from the rifles' own tuning.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/content/Content.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "menus/Guns_Selection_KT1.hpp"
#include "menus/RifleFigures.hpp"
#include "state/PrefKeys.hpp"
#include "tests/menus/MenuFixture.hpp"

namespace {

using engine::PlayerPrefs;
using G = Guns_Selection_KT1;
using namespace menutest;

// Each test taps the scene by path and then reads two things that can drift apart: the static
// index G::g_no and the objects on show. A test that moves the index should therefore check both.
// shop_ is null until Open has run and is fetched again by each Open.
class Shop : public MenuScene {
  protected:
    // Opens the shop the way a player does: Play, Forest, easy hunt, Select, level 1, Rifle.
    void Open(int coins = 0) {
        // The balance is stored before the scene loads, so the shop meets it as a player's saved
        // coins.
        PlayerPrefs::SetInt(keys::Coins, coins);
        Load();
        Tap(kMain + "/Play");
        Tap(kModes + "/Forest");
        Tap(kModes + "/Easy");
        Tap(kModes + "/Start_button2");
        Tap(kBoards + "/Mission1Levels/Level 1");
        Tap(kBoards + "/Mission1Levels/Rifle");
        Frames(1);
        shop_ = Comp<G>(kShop);
        // ASSERT_TRUE returns from the function it stands in, so Open has to stay void.
        ASSERT_TRUE(shop_ && Active(kShop));
    }
    // The rifle model and panel on show (-1 when not exactly one).
    int OnShow(const std::vector<engine::Ref<engine::GameObject>>& list) {
        int shown = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) {
                // A second active entry gives -1, as an empty stand does. With 0 and 3 both
                // active, shown is 0 when i reaches 3 and the search ends there.
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
    // All four signs must agree. A half-updated shop, such as one with Select shown but an old
    // price left, passes neither this check nor LockedLook, so the two are not each other's
    // negation.
    bool OwnedLook() {
        return !Active(kShop + "/Buy") && Active(kShop + "/Selectbtn") &&
               !Active(kShop + "/LockImage") && TextAt(kShop + "/Price").empty();
    }
    bool LockedLook(const std::string& label) {
        return Active(kShop + "/Buy") && !Active(kShop + "/Selectbtn") &&
               Active(kShop + "/LockImage") && TextAt(kShop + "/Price") == label;
    }
    // Takes the handler as a member pointer so that next and previous share one path. The two
    // frames let the step finish; a further step asked for while one is pending is dropped.
    void Step(void (G::*op)()) {
        (shop_->*op)();
        Frames(2);
    }
    G* shop_ = nullptr;
};

TEST_F(Shop, OpensOnRifleZeroWithSixRiflesOnTheStandAndTheBalance) {
    Open(16000);
    EXPECT_EQ(shop_->Gun_Model.size(), 6u);
    EXPECT_EQ(shop_->Gun_Specification.size(), 6u);
    EXPECT_TRUE(Active("GunsPrefebs/Turntable/Rifle0"));
    EXPECT_EQ(OnShow(shop_->Gun_Model), 0);
    EXPECT_EQ(OnShow(shop_->Gun_Specification), 0);
    EXPECT_TRUE(OwnedLook());
    EXPECT_EQ(TextAt(kShop + "/CoinBox/Amount"), "$ 16000");
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Reward), 1);
    EXPECT_FALSE(Active(kBoards)) << "the board steps aside for the rifle stand";
}

// Browsed to, a rifle not owned shows its browse label; tapped, its direct label.
TEST_F(Shop, BrowseAndDirectLabelsOfEachRifle) {
    // In each row the direct price is twice the browse price, for example $7,500 and $15,000 for
    // rifle 1.
    struct Case {
        int rifle;
        const char* browse;
        const char* direct;
    };
    Open();
    const Case cases[] = {{1, "$7,500", "$15,000"},
                          {2, "$10,000", "$20,000"},
                          {3, "$12,500", "$25,000"},
                          {4, "$15,000", "$30,000"},
                          {5, "$25,000", "$50,000"}};
    for (const Case& c : cases) {
        // One step per row, starting from rifle 0, so the rows must stay in the order 1 to 5. The
        // tap further down picks the rifle already reached and leaves the index where the next
        // step expects it.
        Step(&G::NextModleBtn);
        ASSERT_EQ(G::g_no, c.rifle);
        EXPECT_EQ(OnShow(shop_->Gun_Model), c.rifle);
        EXPECT_TRUE(LockedLook(c.browse)) << c.rifle;
        Tap(kShop + "/Tap " + std::to_string(c.rifle));
        EXPECT_TRUE(LockedLook(c.direct)) << c.rifle;
        EXPECT_EQ(OnShow(shop_->Gun_Specification), c.rifle);
    }
    // Going back to rifle 0 must also clear the last price, because OwnedLook wants an empty
    // label.
    Tap(kShop + "/Tap 0");
    EXPECT_TRUE(OwnedLook());
}

TEST_F(Shop, NextOnTheLastRifleShowsRifleZeroOwnedAndPreviousOnZeroShowsRifleFour) {
    Open();
    for (int i = 0; i < 5; ++i) Step(&G::NextModleBtn);
    ASSERT_EQ(G::g_no, 5);
    shop_->NextModleBtn();  // the wrap is at once
    EXPECT_EQ(G::g_no, 0);
    EXPECT_EQ(OnShow(shop_->Gun_Model), 0);
    EXPECT_EQ(OnShow(shop_->Gun_Specification), 0);
    EXPECT_TRUE(OwnedLook());
    // Checked with no frames in between, like the wrap forward: from rifle 0 the change is
    // complete when the call returns, while an ordinary step needs the frames that Step runs.
    shop_->PreviousModleBtn();
    EXPECT_EQ(G::g_no, 4);
    EXPECT_EQ(OnShow(shop_->Gun_Model), 4);
    // Reached by browsing, so rifle 4 shows its browse price and not the direct $30,000.
    EXPECT_TRUE(LockedLook("$15,000"));
    Step(&G::PreviousModleBtn);
    EXPECT_EQ(G::g_no, 3);
    for (int i = 0; i < 3; ++i) Step(&G::PreviousModleBtn);
    EXPECT_EQ(G::g_no, 0);
    EXPECT_TRUE(OwnedLook());
}

// Two taps on next (or previous) before the first step has finished move one rifle only, so
// the index can never run past the rifles.
TEST_F(Shop, TwoQuickTapsStepOneRifle) {
    Open();
    // Rifle 4 leaves one rifle ahead. If both taps counted, the index would go to 4 + 2 = 6,
    // beyond the last rifle, 5.
    for (int i = 0; i < 4; ++i) Step(&G::NextModleBtn);
    ASSERT_EQ(G::g_no, 4);
    Tap(kShop + "/Next");
    Tap(kShop + "/Next");
    EXPECT_TRUE(shop_->stepPending());
    Frames(2);
    EXPECT_EQ(G::g_no, 5);
    EXPECT_EQ(OnShow(shop_->Gun_Model), 5);
    // The same guard downwards: from 5, two counted taps would end on 3 instead of 4.
    Tap(kShop + "/Previous");
    Tap(kShop + "/Previous");
    Frames(2);
    EXPECT_EQ(G::g_no, 4);
    EXPECT_EQ(OnShow(shop_->Gun_Model), 4);
    EXPECT_FALSE(shop_->stepPending());
}

TEST_F(Shop, AStepCutShortByClosingTheShopDoesNotBlockTheNext) {
    Open();
    shop_->NextModleBtn();
    // No frame runs between the step and Back, so the shop closes with the step still pending.
    Tap(kShop + "/Back");
    Frames(2);
    Tap(kBoards + "/Mission1Levels/Rifle");
    EXPECT_FALSE(shop_->stepPending());
    // Read, not assumed, since this test leaves open whether the interrupted step had already
    // moved the index.
    const int before = G::g_no;
    Step(&G::NextModleBtn);
    EXPECT_EQ(G::g_no, before + 1);
}

TEST_F(Shop, BuyingNeedsTheFullPriceAndChargesItWhicheverLabelWasShown) {
    struct Case {
        int rifle, coins;
        bool bought;
        int left;
    };
    // The charge is the direct price even where the browse label was shown. Rifle 2 is browsed to
    // at $10,000 but takes all 20000 coins; rifle 4 shows $15,000 and is still refused at 29999.
    // Rifle 3 with 30000 pays 25000 and leaves 5000.
    const Case cases[] = {{1, 14999, false, 14999}, {1, 15000, true, 0},
                          {2, 20000, true, 0},      {3, 30000, true, 5000},
                          {4, 29999, false, 29999}, {5, 49999, false, 49999},
                          {5, 50000, true, 0},      {5, 1000000, true, 950000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rifle) + " with " + std::to_string(c.coins));
        // The cases share one test, and some rifles come up more than once. Without this a rifle
        // bought in one row would already be owned in a later one.
        PlayerPrefs::DeleteAll();
        G::g_no = 0;  // a fresh run
        Open(c.coins);
        // Odd rifles are tapped and even ones browsed to, so one table covers buying under both
        // labels.
        if (c.rifle % 2)
            Tap(kShop + "/Tap " + std::to_string(c.rifle));  // direct label
        else
            for (int i = 0; i < c.rifle; ++i) Step(&G::NextModleBtn);  // browse label
        ASSERT_EQ(G::g_no, c.rifle);
        Tap(kShop + "/Buy");
        EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), c.left);
        EXPECT_EQ(PlayerPrefs::GetInt(keys::Gun(c.rifle)), c.bought ? 1 : 0);
        EXPECT_EQ(Active(kShop + "/PurchasedText"), c.bought);
        EXPECT_EQ(Active(kShop + "/LowCashText"), !c.bought);
        if (c.bought) {
            EXPECT_TRUE(OwnedLook());
            EXPECT_EQ(TextAt(kShop + "/CoinBox/Amount"), "$ " + std::to_string(c.left));
        }
        // Both messages have to be gone just after three seconds, whichever of them the purchase
        // raised.
        Seconds(3.1f);
        EXPECT_FALSE(Active(kShop + "/PurchasedText") || Active(kShop + "/LowCashText"));
    }
}

TEST_F(Shop, ThePurchaseMessageGoesAtTheNextStepIfThatComesFirst) {
    Open(15000);
    Tap(kShop + "/Tap 1");
    Tap(kShop + "/Buy");
    EXPECT_TRUE(Active(kShop + "/PurchasedText"));
    // Well short of the 3.1 seconds the buying test allows, so it is the tap on Next that has to
    // remove the message.
    Seconds(1.f);
    Tap(kShop + "/Next");
    EXPECT_FALSE(Active(kShop + "/PurchasedText"));
}

TEST_F(Shop, AnOwnedRifleFiveTappedShowsItsPanelAndSelect) {
    // Ownership is stored before Open, so the shop finds rifle 5 already bought.
    PlayerPrefs::SetInt(keys::Gun(5), 1);
    Open();
    Tap(kShop + "/Tap 5");
    EXPECT_EQ(G::g_no, 5);
    EXPECT_EQ(OnShow(shop_->Gun_Specification), 5);
    EXPECT_TRUE(OwnedLook());
    EXPECT_EQ(OnShow(shop_->Gun_Model), 0) << "a tap changes the panel, not the model";
    Tap(kShop + "/Selectbtn");  // the hunt starts with rifle 5
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_EQ(G::g_no, 5);
}

TEST_F(Shop, ARifleThatIsNotSoldCannotBeBought) {
    // More than the dearest rifle costs, so the refusal below comes from the rifle number and not
    // from the balance.
    Open(1000000);
    shop_->Select_Gun(7);
    EXPECT_EQ(G::g_no, 7);
    EXPECT_EQ(OnShow(shop_->Gun_Specification), -1) << "no panel for rifle 7";
    shop_->buy_Guns();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 1000000);
    EXPECT_TRUE(Active(kShop + "/LowCashText"));
    shop_->GunCheck();
    EXPECT_TRUE(LockedLook("$1500"));
}

// The figures panels show each rifle's own tuning, as the hunt will use it.
TEST_F(Shop, SpecificationPanelsShowTheRiflesOwnFigures) {
    Open();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::string panel = kShop + "/Figures " + std::to_string(i);
        Tap(kShop + "/Tap " + std::to_string(i));  // a panel fills itself when first shown
        auto* figures = Comp<RifleFigures>(panel);
        ASSERT_EQ(figures->rifle, "Rifle" + std::to_string(i));
        // The expected figures come from the prefab's data instead of constants, so retuning a
        // rifle does not break the test, while a panel with figures of its own does.
        const nlohmann::json prefabJson = engine::Content::PrefabJson(figures->rifle);
        nlohmann::json gun;
        for (const auto& c : prefabJson["components"])
            if (c["type"] == "Gun") gun = c;
        ASSERT_FALSE(gun.is_null());
        EXPECT_EQ(TextAt(panel + "/fireRate"),
                  fmt::format("{:.2f} s", gun["FireRate"].get<float>()));
        EXPECT_EQ(TextAt(panel + "/magazine"),
                  fmt::format("{} rounds", gun["ClipSize"].get<int>()));
        EXPECT_EQ(TextAt(panel + "/action"),
                  gun["SemiAuto"].get<bool>() ? "Semi-automatic" : "Bolt action");
        // Compares just the number of steps, taken from the length of the zoom list; the rest of
        // the text is left open.
        EXPECT_TRUE(TextAt(panel + "/zoom")
                        .starts_with(fmt::format("{} steps,", gun["ZoomFOVLists"].size())))
            << TextAt(panel + "/zoom");
    }
    EXPECT_NEAR(RifleFigures::Magnification(60.f), 1.f, 1e-5f);
    // A plain ratio of the angles, 60 / 6, gives exactly 10 and would fail. The ratio of the
    // half-angle tangents, tan 30 / tan 3, is about 11.0.
    EXPECT_GT(RifleFigures::Magnification(6.f), 10.f);
}

TEST_F(Shop, TheRiflesOnTheStandCarryNoGunSoTheShopNeverFires) {
    Open();
    // Walks the whole list and not just the rifle on show, so the hidden ones are held to the same
    // rule.
    for (const auto& m : shop_->Gun_Model) {
        EXPECT_EQ(m->GetComponentInChildren<engine::Component>(true) != nullptr, true);
        EXPECT_EQ(m->GetComponent("Gun"), nullptr) << m->name;
        EXPECT_EQ(m->layer, 9) << "drawn by the shop's camera only";
    }
}

}  // namespace
