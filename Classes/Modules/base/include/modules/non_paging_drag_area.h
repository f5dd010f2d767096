// Marks a view whose horizontal drags belong to it (the biorhythm chart moves
// its day with them): the module pager never turns the page over it.
#pragma once

class NonPagingDragArea {
public:
    virtual ~NonPagingDragArea() = default;
};
