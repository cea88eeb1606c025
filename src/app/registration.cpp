// Linked whole into the game so that every component kind registers itself at start-up;
// this file keeps the game library non-empty while subsystems grow.
namespace jianghu_app {
int registration_anchor = 0;
}
