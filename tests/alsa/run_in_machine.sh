#!/usr/bin/env bash
# run_in_machine.sh PROGRAM [ARGUMENT...]
#
# Runs PROGRAM in a small virtual machine that has the kernel's ALSA sequencer, with a "Midi Through" port and a
# virtual raw MIDI card of four ports, which this machine may lack. The machine runs this machine's installed
# kernel under software emulation, sees this machine's files read-only, and hands back what PROGRAM printed and
# its exit code. Listing a test program's tests needs no machine.
set -euo pipefail
program=$(readlink -f "$1")
shift
for argument; do
    [[ $argument != --gtest_list_tests ]] || exec "$program" "$@"
done

# The newest kernel whose modules are installed.
kernel=
for image in $(ls -v /boot/vmlinuz-* 2>/dev/null); do
    [[ ! -d /lib/modules/${image#/boot/vmlinuz-}/kernel ]] || kernel=$image
done
if [[ -z $kernel || ! -r $kernel ]]; then
    echo "No kernel with its modules: ./check installs linux-image-amd64" >&2
    exit 1
fi
modules=/lib/modules/${kernel#/boot/vmlinuz-}/kernel

# In the build folder, beside the program.
work=$(mktemp -d "$(dirname "$program")/machine.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/initramfs/{bin,dev,modules,root} "$work/results"
cp /bin/busybox "$work/initramfs/bin/"
# In the order in which they need each other: the shared folders, then the sequencer and its ports.
needed=(virtio_ring virtio virtio_pci_legacy_dev virtio_pci_modern_dev virtio_pci 9pnet 9pnet_virtio netfs fscache
    9p soundcore snd snd-timer snd-seq-device snd-seq snd-seq-dummy snd-rawmidi snd-seq-midi-event snd-seq-virmidi
    snd-virmidi)
for module in "${needed[@]}"; do
    file=$(find "$modules" \( -name "$module.ko" -o -name "${module//-/_}.ko" \) -print -quit)
    if [[ -z $file ]]; then
        echo "The kernel has no module $module" >&2
        exit 1
    fi
    cp "$file" "$work/initramfs/modules/$module.ko"
done

# The machine's /tmp is a folder of its own; a build that lies in this one's /tmp is shown through it.
kept=()
for place in "$work" "$PWD"; do
    [[ $place != /tmp/* ]] || kept+=("/tmp/$(cut -d/ -f3 <<<"$place")")
done
keep_lines=""
for place in $(printf '%s\n' "${kept[@]}" | sort -u); do
    keep_lines+="busybox mkdir -p /root$place"$'\n'"busybox mount -o bind /hosttmp${place#/tmp} /root$place"$'\n'
done

cat >"$work/initramfs/init" <<INIT
#!/bin/busybox sh
export PATH=/bin
busybox mount -t devtmpfs dev /dev
for module in ${needed[*]}; do
    busybox insmod /modules/\$module.ko
done
busybox mount -t 9p -o trans=virtio,version=9p2000.L,ro root /root
busybox mount -t proc proc /root/proc
busybox mount -t sysfs sys /root/sys
busybox mount -t devtmpfs dev /root/dev
busybox mkdir -p /root/dev/shm
busybox mkdir -p /hosttmp
busybox mount -o bind /root/tmp /hosttmp
busybox mount -t tmpfs tmp /root/tmp
${keep_lines}busybox mount -t tmpfs shm /root/dev/shm
busybox mount -t 9p -o trans=virtio,version=9p2000.L results /root$work/results
busybox chroot /root /bin/sh $work/results/run
busybox poweroff -f
INIT
chmod +x "$work/initramfs/init"

{
    echo "cd $(printf %q "$PWD")"
    echo "export HOME=/tmp TMPDIR=/tmp LANG=C.UTF-8 PATH=/usr/bin:/bin"
    printf '%q ' "$program" "$@"
    echo ">$work/results/output 2>&1"
    echo "echo \$? >$work/results/status"
} >"$work/results/run"

(cd "$work/initramfs" && find . | busybox cpio -o -H newc >"$work/initramfs.cpio" 2>/dev/null)

timeout 280 qemu-system-x86_64 -accel tcg -m 768 -smp 2 -nographic -no-reboot -nodefaults -serial stdio \
    -kernel "$kernel" -initrd "$work/initramfs.cpio" -append "console=ttyS0 quiet panic=-1" \
    -fsdev local,id=root,path=/,security_model=none,readonly=on -device virtio-9p-pci,fsdev=root,mount_tag=root \
    -fsdev local,id=results,path="$work/results",security_model=none \
    -device virtio-9p-pci,fsdev=results,mount_tag=results </dev/null >"$work/console" 2>&1 || true

[[ ! -f $work/results/output ]] || cat "$work/results/output"
if [[ ! -s $work/results/status ]]; then
    echo "The machine did not finish the program. Its console:" >&2
    cat "$work/console" >&2
    exit 1
fi
exit "$(cat "$work/results/status")"
