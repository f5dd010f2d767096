// What each key inserts into the compact editor: the objects, in order. Keys
// with behaviour of their own (clear, point, delete, caret keys) are not in
// the table; any other code only redraws.
#pragma once

#include <vector>

struct EditorKeyObjects {
    int code;
    std::vector<const char*> objects;  // UTF-8
};

// The objects of `code`, or null.
const EditorKeyObjects* EditorKeyObjectsFor(int code);
