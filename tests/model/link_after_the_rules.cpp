/*
 * Supplies a template and a table of edits for tests in which a link's result changes the very
 * bytes that chose its case. The template text adds the rule and the link's cases to the small
 * multi; each row gives the memory before an edit and what must be left and sent after it.
 */
#include "tests/model/link_after_the_rules.h"

TemplateText channelChoosesTheCase()
{
    return smallMultiTemplate().with("Part", "6=37001F,0,6,1,00,7F,00,0,-1,1,Receive 1").with(R"(
[param_special_func]
size=1
0=ChannelOrReceive
[ChannelOrReceive]
func_type=100
repeat_cnt=16
repeat_address=000100,000000
param_size=1
0=0,370011,0,37001F
[InitLinkList]
size=2
0=0,0
1=1,1
[Init adrs]
size=2
0=Targets
1=PartTargets
[PartTargets]
size=3
0=0,00000D,FFFF00
1=0,000011,FFFF00
2=0,00001F,FFFF00
[InitDataMapList]
size=2
0=Types
1=ChannelAndReceive
[ChannelAndReceive]
size=5
0=0002,2
1=0201,3
2=0102,4
3=0001,4
4=0004,5
[Init data]
size=6
0=Hall
1=Delay
2=NarrowSettingTheChannel
3=Narrow
4=Wide
5=NarrowSettingTheReceive
[NarrowSettingTheChannel]
prmSize=2,1
size=2
0=1,00,10,FF,0,4,Narrow
1=1,00,7F,01,0,4,Channel
[Narrow]
prmSize=2
size=2
0=1,00,10,FF,0,4,Narrow
1=1,00,7F,FF,0,4,Channel
[Wide]
prmSize=2,1
size=2
0=1,00,30,FF,0,4,Wide
1=1,00,7F,FF,0,4,Channel
[NarrowSettingTheReceive]
prmSize=3,1
size=3
0=1,00,10,FF,0,4,Narrow
1=1,00,7F,FF,0,4,Channel
2=1,00,7F,01,0,-1,Receive 1)");
}

std::vector<LinkAfterTheRulesRow> linkAfterTheRulesRows()
{
    // The link looks up the channel byte followed by the receive byte. In the second row 0201
    // gives entry 3, Narrow; the rule then sets the channel to 00, and 0001 gives entry 4, Wide.
    // Receive switches are bits: switch 0 is 01, switch 1 is 02 and switch 2 is 04.
    return {
        {"the link writes the byte that chose its case",
         {},
         3,
         1,
         "02",
         "01",
         "Wide 00..30",
         "Wide 00..30",
         {"F0 7D 10 5B 37 03 1F 02 F7", "F0 7D 10 5B 37 03 11 01 F7"}},
        {"a rule clears the byte that chose the link's case",
         {{"37 01 11", "02"}, {"37 05 11", "02"}, {"37 05 1F", "04"}},
         1,
         0,
         "01",
         "00",
         "Wide 00..30",
         "Wide 00..30",
         {"F0 7D 10 5B 37 01 1F 01 F7"}},
        // The second pass decides by the data that were stored, as the first did; only the next reading of
        // the link sees what the link wrote.
        {"the link writes its own source",
         {},
         6,
         2,
         "01",
         "00",
         "Narrow 00..10",
         "Wide 00..30",
         {"F0 7D 10 5B 37 06 1F 04 F7", "F0 7D 10 5B 37 06 1F 01 F7"}},
    };
}
