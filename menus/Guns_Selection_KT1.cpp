/*
 * Steps through the rifles by one static index, g_no, and keeps the buy, select and lock objects
 * in line with whether that rifle is owned. Coins and ownership live in PlayerPrefs and are read
 * again at each check, while g_no outlives the panel. The next and previous buttons start short
 * coroutines, one at a time under stepPending_, which end by calling GunCheck. Select_Gun jumps
 * straight to a rifle, and buy_Guns writes coins and ownership together before it changes the
 * screen.
 */
#include "menus/Guns_Selection_KT1.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "menus/MenuClick.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(Guns_Selection_KT1, engine::Behaviour)

using engine::PlayerPrefs;
using menus::PlayClick;
using menus::Show;

namespace {
constexpr int kSold = 5;          // rifles 1..5 are for sale
constexpr int kKnown = 9;         // the browse check knows labels up to rifle 9
constexpr int kPreviousWrap = 4;  // previous on rifle 0 jumps to this rifle
// A step waits this long between hiding one rifle and showing the next.
constexpr float kStepWait = 0.001f;
}  // namespace

void Guns_Selection_KT1::Reflect(engine::TypeBuilder<Guns_Selection_KT1>& t) {
    using G = Guns_Selection_KT1;
    t.field("GunsPrefebs", &G::GunsPrefebs)
        .field("Gun_Model", &G::Gun_Model)
        .field("Gun_Specification", &G::Gun_Specification)
        .field("GunsBuy", &G::GunsBuy)
        .field("Selectbtn", &G::Selectbtn)
        .field("LockImage", &G::LockImage)
        .field("CashRequired", &G::CashRequired)
        .field("PurchasedText", &G::PurchasedText)
        .field("LowCashText", &G::LowCashText)
        .field("cash", &G::cash)
        .field("ModleNum", &G::ModleNum)
        .method("Select_Gun", &G::Select_Gun)
        .method("NextModleBtn", &G::NextModleBtn)
        .method("PreviousModleBtn", &G::PreviousModleBtn)
        .method("GunCheck", &G::GunCheck)
        .method("Guns_Selected", &G::Guns_Selected)
        .method("buy_Guns", &G::buy_Guns)
        .method("textoff", &G::textoff)
        .routine("NextGun", &G::NextGun)
        .routine("PreviousGun", &G::PreviousGun);
}

// Slot 0 pads the table so that the rifle number is the index: rifle 3 costs prices[3], 25000.
// buy_Guns tests for a price above 0, which keeps a rifle outside 1..5 from being bought for
// nothing.
int Guns_Selection_KT1::Price(int rifle) {
    static const int prices[] = {0, 15000, 20000, 25000, 30000, 50000};
    return rifle >= 1 && rifle <= kSold ? prices[rifle] : 0;
}

const char* Guns_Selection_KT1::DirectLabel(int rifle) {
    static const char* const labels[] = {"", "$15,000", "$20,000", "$25,000", "$30,000", "$50,000"};
    return rifle >= 1 && rifle <= kSold ? labels[rifle] : nullptr;
}

const char* Guns_Selection_KT1::BrowseLabel(int rifle) {
    static const char* const labels[] = {"",        "$7,500", "$10,000", "$12,500", "$15,000",
                                         "$25,000", "$4500",  "$1500",   "$5000",   "$6000"};
    return rifle >= 1 && rifle <= kKnown ? labels[rifle] : nullptr;
}

// Rifle 0 needs no stored key. For the others only a stored 1 counts as owned, and the range test
// comes first so that no key is built for an index outside 1..9.
bool Guns_Selection_KT1::Owned(int rifle) {
    if (rifle == 0) return true;
    return rifle >= 1 && rifle <= kKnown && PlayerPrefs::GetInt(keys::Gun(rifle)) == 1;
}

void Guns_Selection_KT1::OnEnable() {
    Show(GunsPrefebs, true);
}

void Guns_Selection_KT1::OnDisable() {
    // Routines stop with the panel: a step cut short must not block the next one.
    stepPending_ = false;
}

// g_no is static, so coming back to the shop shows the rifle that was last picked. Only that rifle
// is switched on and no other is switched off, so the rest have to start hidden.
void Guns_Selection_KT1::Start() {
    if (PlayerPrefs::GetInt(keys::Reward) == 0) PlayerPrefs::SetInt(keys::Reward, 1);
    menus::SetText(cash, menus::CoinText(PlayerPrefs::GetInt(keys::Coins)));
    ShowRifle(g_no, true);
}

void Guns_Selection_KT1::SetOwned() {
    Show(GunsBuy, false);
    Show(Selectbtn, true);
    Show(LockImage, false);
    menus::SetText(CashRequired, "");
}

// A null label leaves the text of CashRequired as it was, whereas SetOwned blanks it.
void Guns_Selection_KT1::SetLocked(const char* label) {
    Show(GunsBuy, true);
    Show(Selectbtn, false);
    Show(LockImage, true);
    if (label) menus::SetText(CashRequired, label);
}

// The two lists are checked separately because their lengths may differ: an index past the end of
// one can still show its entry in the other. A negative index is dropped before the cast, which
// would turn it into a huge number.
void Guns_Selection_KT1::ShowRifle(int rifle, bool on) {
    if (rifle < 0) return;
    const auto i = static_cast<size_t>(rifle);
    if (i < Gun_Model.size()) Show(Gun_Model[i], on);
    if (i < Gun_Specification.size()) Show(Gun_Specification[i], on);
}

void Guns_Selection_KT1::ShowOnly(int rifle) {
    for (const auto& m : Gun_Model) Show(m, false);
    for (const auto& s : Gun_Specification) Show(s, false);
    ShowRifle(rifle, true);
}

// An index above 9 counts as not owned and has no label, so it shows the lock beside whatever
// price text was there before.
void Guns_Selection_KT1::GunCheck() {
    if (Owned(g_no))
        SetOwned();
    else
        SetLocked(BrowseLabel(g_no));
}

void Guns_Selection_KT1::Guns_Selected() {
    Show(GunsPrefebs, true);
    if (g_no >= 1 && g_no <= kSold && !Owned(g_no))
        SetLocked(BrowseLabel(g_no));
    else
        SetOwned();
    PlayClick();
}

// Only the figures panel is switched here; the models are left alone. An index above 5 is still
// stored in g_no, but it just hides the figures and leaves the buy, select and lock objects as
// they were.
void Guns_Selection_KT1::Select_Gun(int Gun) {
    if (Gun < 0) {
        engine::LogWarning("Select_Gun: no rifle {}", Gun);
        return;
    }
    g_no = Gun;
    for (const auto& s : Gun_Specification) Show(s, false);
    if (g_no <= kSold) {
        if (Owned(g_no))
            SetOwned();
        else
            SetLocked(DirectLabel(g_no));
        if (static_cast<size_t>(g_no) < Gun_Specification.size())
            Show(Gun_Specification[static_cast<size_t>(g_no)], true);
    }
    PlayClick();
}

void Guns_Selection_KT1::NextModleBtn() {
    if (stepPending_) return;  // one step at a time: a second tap in the same frame is dropped
    if (PurchasedText && PurchasedText->activeSelf()) PurchasedText->SetActive(false);
    // With six models, rifles 0 to 4 step forward through the coroutine and rifle 5 wraps to 0.
    // The wrap finishes within this call, so it never sets stepPending_.
    if (g_no < static_cast<int>(Gun_Model.size()) - 1) {
        stepPending_ = true;
        StartCoroutine(NextGun());
    } else {
        ShowOnly(0);
        g_no = 0;
        SetOwned();
        GunCheck();
    }
    PlayClick();
}

void Guns_Selection_KT1::PreviousModleBtn() {
    if (stepPending_) return;
    if (PurchasedText && PurchasedText->activeSelf()) PurchasedText->SetActive(false);
    if (g_no > 0) {
        stepPending_ = true;
        StartCoroutine(PreviousGun());
    } else {
        ShowOnly(kPreviousWrap);
        g_no = kPreviousWrap;
        GunCheck();
    }
    PlayClick();
}

// The old rifle stays on show during the wait; hiding it, moving the index and showing the next
// then happen without a pause between them. g_no is read after the wait, so if Select_Gun changed
// it meanwhile, the step starts from the new rifle. stepPending_ is cleared last, which lets the
// next tap in.
engine::Routine Guns_Selection_KT1::NextGun() {
    co_await engine::WaitForSeconds{kStepWait};
    ShowRifle(g_no, false);
    ++g_no;
    ShowRifle(g_no, true);
    GunCheck();
    stepPending_ = false;
}

// Unlike NextGun, this hides the current rifle before the wait, so neither rifle is shown by this
// step until it resumes.
engine::Routine Guns_Selection_KT1::PreviousGun() {
    ShowRifle(g_no, false);
    co_await engine::WaitForSeconds{kStepWait};
    // Tested again because Select_Gun may have set the index to 0 during the wait, and g_no must
    // not become negative.
    if (g_no > 0) --g_no;
    ShowRifle(g_no, true);
    GunCheck();
    if (g_no == 0) SetOwned();
    stepPending_ = false;
}

void Guns_Selection_KT1::buy_Guns() {
    const int balance = PlayerPrefs::GetInt(keys::Coins);
    const int price = Price(g_no);
    if (price > 0 && balance >= price) {
        // Coins and rifle in one write: a kill in between can never take one without the other.
        const int left = balance - price;
        // The screen changes only after the write succeeds. With 18000 coins and rifle 1, 3000 is
        // stored and shown; if the save fails, the balance, the lock and both messages stay as
        // they were.
        if (PlayerPrefs::SetInts({{keys::Coins, left}, {keys::Gun(g_no), 1}})) {
            menus::SetText(cash, menus::CoinText(left));
            Show(GunsBuy, false);
            Show(PurchasedText, true);
            Show(Selectbtn, true);
            Show(LockImage, false);
            menus::SetText(CashRequired, "");
        } else {
            engine::LogWarning("buy_Guns: the purchase of rifle {} could not be saved", g_no);
        }
    } else {
        Show(LowCashText, true);
    }
    // Booked on every path, since textoff hides both messages and need not know which one was
    // shown. A next or previous tap may hide PurchasedText sooner.
    Invoke("textoff", 3.f);
    PlayClick();
}

void Guns_Selection_KT1::textoff() {
    Show(PurchasedText, false);
    Show(LowCashText, false);
}
