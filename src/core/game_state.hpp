#pragma once
// Process-wide values. The game uses the open-layout counter: showing a layout pauses the game
// and counts up, hiding it counts down; Escape belongs to the layout opened last, and reaches
// the battle or the hub only when no layout is open.

class GameState {
  public:
    static inline int openPanelCount = 0;
    // Panels outside the layout stack that also hold the game still while shown (the guide):
    // the speed comes back only when neither count holds it.
    static inline int pausingPanelCount = 0;

    // Whether any pausing panel is shown.
    static bool IsPaused() { return openPanelCount > 0 || pausingPanelCount > 0; }
    // The one pause rule: time stands still while any pausing panel shows, and runs at the
    // battle's speed otherwise. Every panel calls this when it comes or goes.
    static void ApplyPause();
};
