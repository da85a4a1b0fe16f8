#pragma once

#include "files/mute_solo_trailer.h"
#include "model/map/memory_map.h"
#include "tests/support/temporary_installation.h"

/// Sections that take the place of those of the same name in the shipped templates.
struct TemplateChanges {
    std::string voices;
    std::string multi;
};

/// The voice map as a flat image with the offsets of v7q.
extern const std::string FlatVoices;
/// The multi in a container of 1600 bytes, with the companion file "init.xyz".
extern const std::string ContainerMulti;

/// Both memory maps, on an installation of their own.
struct LoadedMaps {
    /// All that a document can change.
    struct State {
        std::vector<Bytes> voices;
        Bytes multi;
        MuteSoloTrailer switches;

        bool operator==(const State&) const = default;
    };

    explicit LoadedMaps(const TemplateChanges& changes = {});

    /// Gives every user voice, the multi and the part switches contents that depend on the seed. The voices
    /// are named "<seed> <bank> <voice>".
    void fill(unsigned seed);
    State state() const;

    Bytes voice(int bank, int voice) const;
    QString write(const QString& name, ByteView contents) const;
    /// What saving the map's document gives.
    Bytes save(CPrmCtrl& map, const QString& name = "saved") const;

    TemporaryInstallation installation;
    CPrmCtrl voices;
    CPrmCtrl multi;
};
