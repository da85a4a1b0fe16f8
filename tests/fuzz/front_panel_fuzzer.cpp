// The front-panel description and the category tables that go with it.

#include "model/map/memory_map.h"
#include "tests/fuzz/edited_template.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"
#include "tests/fuzz/surface_player.h"

void fuzz(Choices& choices)
{
    static const EditedTemplate description("X8K.tpr");
    static const EditedTemplate categories("parts.ini");
    static FuzzedMemory memory(FuzzedMemory::Templates::Damaged);
    static const MemorySnapshot startUp(memory.model);

    const EditedTemplate& edited = choices.oneIn(16) ? categories : description;
    edited.edit(choices);
    memory.model.CreateMemoryMaps();
    memory.model.takeSurfaceErrors();
    require(startUp.matches(memory.model), "reading a description changes nothing");

    // Of a faulty description, what could be read is served.
    SurfacePlayer player(memory.model);
    player.tour();
    while (!choices.atEnd())
        player.improvise(choices);
    memory.editParameters(*memory.model.multiMap());
    edited.restore();
}
