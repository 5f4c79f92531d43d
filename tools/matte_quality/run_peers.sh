#!/bin/sh
# Keys every photo of a ground-truth set written by `matte_quality write SET` with FFmpeg's
# chromakey + despill and GStreamer's alpha element, as a user runs them on the command line,
# over a grid of settings: RESULTS/<keyer>@<setting>/<case>.png (RGBA). Then
# `matte_quality report RESULTS` scores them.
# Usage: tools/matte_quality/run_peers.sh SET RESULTS
set -eu
set_folder=$1
results=$2
mkdir -p "$results"

ffmpeg_key() { # photo key screen similarity blend out
    ffmpeg -nostdin -v error -y -i "$1" \
        -vf "chromakey=color=0x$2:similarity=$4:blend=$5,despill=type=$3,format=rgba" \
        -frames:v 1 "$6"
}

gstreamer_key() { # photo key angle noise out
    r=$(printf '%d' "0x$(echo "$2" | cut -c1-2)")
    g=$(printf '%d' "0x$(echo "$2" | cut -c3-4)")
    b=$(printf '%d' "0x$(echo "$2" | cut -c5-6)")
    gst-launch-1.0 -q filesrc location="$1" ! pngdec ! videoconvert ! \
        alpha method=custom target-r="$r" target-g="$g" target-b="$b" angle="$3" \
        noise-level="$4" ! videoconvert ! video/x-raw,format=RGBA ! pngenc ! \
        filesink location="$5" >/dev/null
}

cases=$(wc -l <"$set_folder/cases.txt")

# Keys the whole set into one folder unless an earlier run finished it.
key_all() { # folder command...
    out=$1
    shift
    [ "$(find "$out" -name '*.png' 2>/dev/null | wc -l)" -eq "$cases" ] && return 0
    mkdir -p "$out"
    while read -r name photo key screen held; do
        "$@" "$set_folder/$photo" "$key" "$screen" "$out/$name.png"
    done <"$set_folder/cases.txt"
}

ffmpeg_setting() { # similarity blend photo key screen out
    ffmpeg_key "$3" "$4" "$5" "$1" "$2" "$6"
}

gstreamer_setting() { # angle noise photo key screen out
    gstreamer_key "$3" "$4" "$1" "$2" "$6"
}

# The two keyers side by side, one process each.
(
    for similarity in 0.04 0.07 0.1 0.14 0.2; do
        for blend in 0.0 0.04 0.08; do
            key_all "$results/ffmpeg-chromakey-despill@similarity=$similarity,blend=$blend" \
                ffmpeg_setting "$similarity" "$blend"
        done
    done
) &
(
    for angle in 15 20 25 30; do
        for noise in 2 8; do
            key_all "$results/gstreamer-alpha@angle=$angle,noise-level=$noise" \
                gstreamer_setting "$angle" "$noise"
        done
    done
) &
wait
