#pragma once
// Process-wide values. The game uses the open-layout counter: showing a layout pauses the game
// and counts up, hiding it counts down; Escape belongs to the layout opened last, and reaches
// the battle or the hub only when no layout is open.

class GameState {
public:
    static inline int openPanelCount = 0;
};
