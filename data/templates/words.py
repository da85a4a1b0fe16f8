"""The names of voices, arpeggios, waves and phrases, made from short lists of words."""

from itertools import count, islice

from schema import NAME_LENGTH

QUALITIES = """Full Warm Soft Dark Glass Old Wide Pure Big Mellow Thin Neon Dusty Bright Slow Deep Tiny Lush
    Amber Velvet Raw Silk Hard Misty Tape Gold Night Cool Round Airy Wild Hollow Solar Lo-Fi Rusty Royal
    Hazy Iron Sweet Polar Tight Lazy Noble Blue""".split()

# By category code, in the order of the stored category numbers 1 to 16.
SOUNDS = {
    "Ap": "Grand Piano Ivory Salon Felt Hall",
    "Kb": "Tines Reeds Clav EP Keys Harpsi",
    "Or": "Organ Draw Rotor Nave Combo Perc",
    "Gt": "Nylon Steel Strum Harp Amp Banjo",
    "Ba": "Bass Slap Sub Pick Thumb Growl",
    "St": "Bows Cello Viola Arco Pizz Fiddle",
    "Br": "Brass Horns Tuba Bugle Bones Hits",
    "Rp": "Flute Sax Oboe Pipes Fife Winds",
    "Ld": "Lead Saw Pulse Sync Solo Glide",
    "Pd": "Pad Choir Cloud Aahs Halo Wash",
    "Sc": "Stab Poly Pluck Comp Chord Blip",
    "Cp": "Vibes Bells Chime Bars Gong Mallet",
    "Dr": "Kit Drums Beats Skins",
    "Se": "Rain Surf Motor Wind Laser Noise",
    "Me": "Orbit Drone Sweep Swirl Echo Dream",
    "Co": "Stack Split Duo Layer Trio Band",
}

NO_CATEGORY = "--"
CATEGORIES = [NO_CATEGORY, *SOUNDS]


def voice_names(category):
    """The names of a category, each once. Neighbours differ in both words."""
    sounds = SOUNDS[category].split()
    start = 5 * (CATEGORIES.index(category) - 1)
    for lap in range(len(sounds)):
        for i in range(len(QUALITIES)):
            name = f"{QUALITIES[(start + i) % len(QUALITIES)]} {sounds[(i + lap) % len(sounds)]}"
            if len(name) <= NAME_LENGTH:
                yield name


def numbered(families, variants, total):
    """`total` names: the families share them evenly, and each counts through its variants."""
    families, variants = families.split(), variants.split()
    share = -(-total // len(families))
    names = []
    for family in families:
        names += islice((f"{family} {variant} {n}" for n in count(1) for variant in variants), share)
    return names[:total]


ARPEGGIOS = numbered(
    """Basic Octave Trance House Techno Ambient Ballad Pop Rock Funk Soul Jazz Blues Bossa Salsa Reggae
    Folk Waltz Baroque Cinema HipHop Breaks Disco Dub Garage Country Gospel Tango Chip Motion""",
    "Up Dwn Alt Chd Bas Seq Gtr Drm",
    1787,
)

WAVES = numbered(
    """Grand Upright Tine Reed Clav Drawbar Pipe Nylon Steel Electric Harp Finger Slap Fretless Violin
    Cello Ensemble Trumpet Horn Trombone Sax Oboe Flute Choir Saw Square Pulse Sine Digital Vibes Marimba
    Bell Kick Snare Tom HiHat Cymbal Conga Shaker Noise""",
    "pp mf ff L R St",
    1858,
)

PHRASES = numbered(
    "Ballad Pop Rock Funk Jazz Blues Latin Dance Classic Ambient Scale Chords Melody Riff Groove Fill",
    "Slow Fast",
    128,
)
