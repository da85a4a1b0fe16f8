# What ./run and ./check share. Sourced from the project's root.

# Prints the packages of the given sections of packages.txt.
packages_of() {
    local section
    for section in "$@"; do
        sed -n "/^\[$section\]/,/^\[/{/^[a-z]/p}" packages.txt
    done
}

# Installs those packages of the given sections that are missing. Elsewhere than on Debian it names them.
install_packages() {
    local package missing=() as_root=()
    if ! grep -qsx 'ID=debian' /etc/os-release; then
        echo "This is not Debian. If the build fails, install this system's equivalents of:" $(packages_of "$@") >&2
        return
    fi
    for package in $(packages_of "$@"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET TESTS [TARGET]: configures with the tests ON or OFF, and builds.
build() {
    cmake --preset "$1" -DBUILD_TESTING="$2" --log-level=WARNING >/dev/null
    cmake --build --preset "$1" ${3:+--target "$3"}
}

sources() {
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print
}
