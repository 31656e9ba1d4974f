#pragma once
// The weapon shop: one rifle model and its figures panel at a time, next / previous / tap,
// the lock, the price labels, buy and select. Rifle 0 is free; rifles 1 to 5 are bought with
// "Coins" and owned for good ("Gun1" ... "Gun5"). Its one output is g_no, the rifle on show.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class Guns_Selection_KT1 : public engine::Behaviour {
  public:
    // Index of the rifle chosen in the weapon shop.
    static inline int g_no = 0;
    // Kept for the scene; nothing depends on it.
    static inline bool isnextClick = false;

    engine::Ref<engine::GameObject> GunsPrefebs;
    std::vector<engine::Ref<engine::GameObject>> Gun_Model;
    std::vector<engine::Ref<engine::GameObject>> Gun_Specification;
    engine::Ref<engine::GameObject> GunsBuy;
    engine::Ref<engine::GameObject> Selectbtn;
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::ui::Text> CashRequired;
    engine::Ref<engine::GameObject> PurchasedText;
    engine::Ref<engine::GameObject> LowCashText;
    engine::Ref<engine::ui::Text> cash;
    int ModleNum = 0;  // kept for the scene; nothing depends on it

    // Coins charged for rifles 1 to 5; 0 where a rifle is not sold.
    static int Price(int rifle);
    // The label shown when a rifle is tapped (1..5) or browsed to (1..9); null where none.
    static const char* DirectLabel(int rifle);
    static const char* BrowseLabel(int rifle);
    static bool Owned(int rifle);

    void Select_Gun(int Gun);
    void NextModleBtn();
    void PreviousModleBtn();
    void GunCheck();
    void Guns_Selected();
    void buy_Guns();
    void textoff();
    engine::Routine NextGun();
    engine::Routine PreviousGun();

    // True while a next or previous step waits for its second frame.
    bool stepPending() const { return stepPending_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<Guns_Selection_KT1>& t);

  private:
    void SetOwned();
    void SetLocked(const char* label);
    void ShowRifle(int rifle, bool on);
    void ShowOnly(int rifle);
    bool stepPending_ = false;
};
