// A small stored layout for the framework's tests: one window with a panel, a
// button inside it, a list, and a button bound to a name no one registers.
#pragma once

inline constexpr char test_layouts[] = R"({"windows": [{
  "id": "w", "title": "test window", "place": [10, 10, 300, 200],
  "events": {"created": "test_created"},
  "controls": [
    {"id": "frame", "kind": "ShapeframeEx", "place": [0, 0, 300, 200]},
    {"id": "go", "kind": "ButtonEx", "parent": "frame", "place": [10, 10, 80, 30],
     "settings": {"text": "go"}, "events": {"clicked": "test_clicked"}},
    {"id": "list", "kind": "SuperlistboxEx", "place": [10, 50, 280, 140],
     "settings": {"row_height": 40, "title_height": 30},
     "events": {"row_double_clicked": "test_double_clicked"}},
    {"id": "quiet", "kind": "ButtonEx", "place": [100, 10, 80, 30],
     "events": {"clicked": "test_nobody_registers_this"}}
  ]}]})";
