#pragma once

// What a bar reports to the page frame: the height it wants (its width is the frame's).
class PreferredSizeWidget {
public:
    virtual ~PreferredSizeWidget() = default;
    virtual int preferredHeight() const = 0;
};
