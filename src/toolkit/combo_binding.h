// The items of a drop-down list over a table field (internal).
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "toolkit/datum.h"

namespace store {
class Workspace;
}

namespace toolkit::detail {

class ComboBinding {
public:
    ComboBinding(store::Workspace& ws, QComboBox* box, std::string workArea, std::string itemField, std::string valueField,
                 long declared);

    // Re-reads the items from the table and chooses the last record set;
    // the list then is as wide as its longest item (fitWidth).
    void refill();

    // Chooses record number n, or the last item when no record has n.
    void choose(long recno);
    // Shows no choice (until a record is chosen again), also after a refill.
    void chooseNothing();

    Datum value() const;  // the chosen record's value field, 0 when none

    // Follows the user's choice.
    void chosenByUser(int index);

private:
    // The open list as wide as the longest item; the closed box too, as far as
    // the room to its right allows (up to the next control beside it on its
    // page, or the edge of what holds it), never narrower than declared.
    void fitWidth();

    struct Item {
        long recno = 0;
        Datum value;
    };

    store::Workspace& ws_;
    QComboBox* box_;
    std::string workArea_;
    std::string itemField_;
    std::string valueField_;
    long last_ = 0;  // the last record number set or chosen
    bool nothing_ = false;  // no choice was set since
    std::vector<Item> items_;
    int declaredWidth_ = -1;  // the width the window gave it, before fitWidth
};

}  // namespace toolkit::detail
