#pragma once
// What the main frame asks of the view of each of its sections.

namespace zel {

// Views that play music are told to stop when the display changes under them.
class ISectionView {
public:
    virtual ~ISectionView() = default;
    virtual void StopMusic() = 0;
};

}  // namespace zel
