#pragma once

#include "tests/model/test_map.h"

/// A user's own multi template, in which a part's first receive switch chooses the case of a link by the byte
/// before it, the part's channel. The channel is also the switch of an exclusive rule whose value is the
/// receive switch. The link's first cases write the channel or leave it to the rule: either way the byte that
/// chose the case is another when the store is done, and only the second case, whose volume runs from 00 to
/// 30, is what the next reading of the link gives. Its third case writes the receive switch itself.
TemplateText channelChoosesTheCase();

/// An edit of a part's receive switch in that template, and what it must leave.
struct LinkAfterTheRulesRow {
    const char* name;
    /// Written by hand before the edit.
    std::vector<std::pair<const char*, const char*>> memory;
    int part;
    int receiveSwitch;
    /// What the receive switches and the channel of the part hold afterwards, in hex.
    const char* receive;
    const char* channel;
    /// The case of the part's volume, as "name minimum..maximum", after the edit and at the next reading of
    /// the link.
    const char* volume;
    const char* nextReading;
    /// The switch, and what the first pass over the link sends; the second pass sends nothing.
    Texts sent;
};
std::vector<LinkAfterTheRulesRow> linkAfterTheRulesRows();
