#pragma once
// Who may write the global time scale, and in which order within a frame.
//
// THE RULE
// 1. Holds. The level-start freeze (1e-7, level timer), the pause and the success story (0.001,
//    HUD), the failure panel (0.0001, HUD) and the player's death (0, character death) are
//    *holds*: their owner sets the scale with `timescale::Hold(owner, scale)` and the scale stays
//    exactly there until that owner (or anyone resuming the game) writes another scale. While a
//    hold is live, nobody else writes the scale: the rifle's per-frame slow-motion recovery, the
//    time controller's creeping ramp and slow-motion requests from the bullet camera
//    (`DoSlowotion`, `slowMotionNow`) all leave it alone (ask `timescale::IsHeld()` first).
// 2. A hold is live while it is not released AND the global scale is still the value its owner
//    set. So a resume, the briefing end or the main menu that simply write 1 end every hold, and a
//    pause left behind by a scene change can never freeze the next scene. `Release(owner, scale)`
//    is the explicit way to end one's own hold and write the new scale in one step.
// 3. Without a hold, the slowed scale of a followed shot belongs to the time controller and the
//    rifle: in each frame the time controller's frame step (ramp towards at most 0.5) runs
//    BEFORE every rifle's frame step (recovery to 1 when no bullet exists), and both run AFTER
//    every other game Update, so the rest of the game reads the scale the frame began with. That
//    is fixed with the engine's execution order: `TimeManager` registers with
//    `.order(timescale::kTimeControllerOrder)`, `Gun` with `kRifleOrder` (lower runs first; the
//    default is 0). Hence normal play ends every frame at exactly 1, and a followed shot's slow
//    motion ends at 1 in the first frame without a bullet.
#include <cstdint>

namespace timescale {

// The owners of a hold.
enum class Holder : uint8_t { LevelStart = 0, Pause, Result, Death };

// Update order of the two per-frame writers (engine execution order: lower runs first).
inline constexpr int kTimeControllerOrder = 9000;
inline constexpr int kRifleOrder = 9100;

// Sets the global time scale to `scale` and holds it for `who` (replacing who's earlier hold).
void Hold(Holder who, float scale);
// Ends who's hold and writes `scale` (e.g. 1 on resume). Other live holds stay.
void Release(Holder who, float scale);
// Ends who's hold without touching the scale.
void Release(Holder who);
// True while some hold is live (see rule 2). Holds found stale are dropped for good.
bool IsHeld();
// True while `who` holds the scale.
bool IsHeldBy(Holder who);
// Ends every live hold and writes 1 if one was live (a scene going away takes its holds along);
// a scale nobody holds (a followed shot's slow motion) is left as it is.
void EndAll();
// Forgets every hold (a fresh process; tests).
void Reset();

}  // namespace timescale
