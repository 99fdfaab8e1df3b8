#!/usr/bin/env bash
# Synthesises every game sound with sox and writes them, with the manifest
# sounds.json, to assets/sounds (or to the folder given as the first argument).
#
# Everything is generated from the recipes below: no recorded samples. sox runs
# in repeatable mode (-R), so noise is seeded and two runs give identical bytes.
# The set is staged in a temporary folder and checked (rate, channels, length,
# peak, not silent) before it replaces the previous one, so a failed run leaves
# the committed files untouched.
set -euo pipefail

die() { echo "make_sounds: $*" >&2; exit 1; }

command -v sox >/dev/null 2>&1 || die "sox is not installed (Debian: apt-get install sox libsox-fmt-all)"
command -v awk >/dev/null 2>&1 || die "awk is not installed"

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${1:-$ROOT/assets/sounds}

SR=22050   # every shipped file: 22050 Hz mono
HI=88200   # oscillators with rich harmonics run here and are resampled, to keep aliasing down

if sox -h 2>/dev/null | grep -qw vorbis; then
    EXT=ogg
else
    EXT=wav
    echo "make_sounds: this sox cannot write Ogg Vorbis; writing 16-bit WAV instead" >&2
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/capshot-sounds.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
W=$WORK/parts
STAGE=$WORK/stage
mkdir -p "$W" "$STAGE"

FMT=(-b 32 -e floating-point)   # intermediate files: float WAV
IN=(-r "$SR" -c 1)              # options of the null input, so synth runs at our rate

# ---------------------------------------------------------------- helpers

# sox in repeatable mode; a failure or any clipping stops the run.
sx() {
    local err
    if ! err=$(sox -R -V2 "$@" 2>&1 >/dev/null); then
        die "sox $* failed:"$'\n'"$err"
    fi
    if [[ $err == *clipped* ]]; then
        die "clipping in: sox $*"$'\n'"$err"
    fi
}

p() { printf '%s/%s.wav' "$W" "$1"; }
calc() { awk "BEGIN { printf \"%.6f\", ($1) }"; }
dur() { sox --i -D "$(p "$1")"; }

# rng SEED [awk args] PROGRAM: awk with rnd(), a seeded generator of our own
# (Park-Miller), so the random layouts are the same whatever awk is installed.
rng() {
    local seed=$1; shift
    awk -v S="$(( seed % 2147483646 + 1 ))" "${@:1:$#-1}" '
        function rnd(  k) {
            if (!W) { W = 1; for (k = 0; k < 8; k++) S = (S * 16807) % 2147483647 }
            S = (S * 16807) % 2147483647; return S / 2147483647 }
        '"${@: -1}" </dev/null
}

# Note name (C5, F#4, Bb3) to Hz, equal temperament.
hz() {
    awk -v n="$1" 'BEGIN {
        split("C D E F G A B", L, " "); split("-9 -7 -5 -4 -2 0 2", S, " ")
        for (i = 1; i <= 7; i++) base[L[i]] = S[i]
        s = base[substr(n, 1, 1)]; rest = substr(n, 2)
        if (substr(rest, 1, 1) == "#") { s++; rest = substr(rest, 2) }
        else if (substr(rest, 1, 1) == "b") { s--; rest = substr(rest, 2) }
        s += 12 * (rest - 4)
        printf "%.3f", 440 * exp(s / 12 * log(2))
    }'
}

# gen NAME synth ... [effects]: generate from nothing.
gen() { local o=$1; shift; sx "${IN[@]}" -n "${FMT[@]}" "$(p "$o")" "$@"; }
# fx NAME INPUT effects...
fx() { local o=$1 i=$2; shift 2; sx "$(p "$i")" "${FMT[@]}" "$(p "$o")" "$@"; }
# mixv NAME IN1 VOL1 IN2 VOL2 ...: sum with the given weights (shorter inputs end in silence).
mixv() {
    local o=$1 args=(); shift
    while (($#)); do args+=(-v "$2" "$(p "$1")"); shift 2; done
    sx -m "${args[@]}" "${FMT[@]}" "$(p "$o")"
}
# join NAME IN...: one after the other.
join() {
    local o=$1 args=() i; shift
    for i in "$@"; do args+=("$(p "$i")"); done
    sx "${args[@]}" "${FMT[@]}" "$(p "$o")"
}
# at NAME IN SECONDS: start IN later.
at() { fx "$1" "$2" pad "$3"; }
# rest NAME SECONDS: silence.
rest() { gen "$1" trim 0 "$2"; }

# noise NAME COLOUR SECONDS [effects]: each call gets a different stretch of the
# seeded generator, so bursts of the same length do not repeat each other.
NOISE_SEED=0
noise() {
    local o=$1 colour=$2 d=$3 off; shift 3
    NOISE_SEED=$((NOISE_SEED + 1))
    off=$(calc "$NOISE_SEED * 0.0173")
    gen "$o" synth "$(calc "$d + $off + 0.01")" "$colour" gain -6 trim "$off" "$d" "$@"
}

# decay NAME IN T60: exponential fall reaching -60 dB after T60 seconds; the
# length of IN is kept and the last 4 ms fade to zero.
decay() {
    local o=$1 i=$2 t60=$3 d L
    d=$(dur "$i")
    L=$(awk -v t="$t60" -v d="$d" 'BEGIN { L = t * 5 / 3; if (L < d) L = d; printf "%.6f", L }')
    fx "$o" "$i" pad 0 "$(calc "$L - $d")" fade l 0 "$L" "$L" trim 0 "$d" fade t 0.001 "$d" 0.004
}

# contour NAME WAVE t0:f0 t1:f1 ...: oscillator following a piecewise-linear
# pitch line, phase-continuous across the corners (no clicks); drawn at 4x the
# rate and resampled, which keeps the aliasing of saw and square waves down.
contour() {
    local o=$1 wave=$2 ph=0 k n p2 pc t1 f1 t2 f2 segs=(); shift 2
    local pts=("$@")
    for ((k = 0; k < ${#pts[@]} - 1; k++)); do
        IFS=: read -r t1 f1 <<<"${pts[k]}"
        IFS=: read -r t2 f2 <<<"${pts[k + 1]}"
        read -r n p2 pc < <(awk -v t1="$t1" -v t2="$t2" -v a="$f1" -v b="$f2" -v sr="$HI" -v ph="$ph" 'BEGIN {
            n = int(t2 * sr + 0.5) - int(t1 * sr + 0.5); d = n / sr * (a + b) / 2
            q = ph + d; q -= int(q); printf "%d %.9f %.6f\n", n, q, ph * 100 }')
        sx -r "$HI" -c 1 -n "${FMT[@]}" "$(p "${o}_s$k")" synth "${n}s" "$wave" "$f1:$f2" 0 "$pc"
        segs+=("${o}_s$k")
        ph=$p2
    done
    join "${o}_hi" "${segs[@]}"
    sx "$(p "${o}_hi")" "${FMT[@]}" -r "$SR" "$(p "$o")" gain -4
}

# ping NAME SECONDS T60 WAVE FREQ: a struck tone.
ping() {
    local o=$1 d=$2 t60=$3 wave=$4 f=$5
    gen "${o}_raw" synth "$d" "$wave" "$f" gain -4
    decay "$o" "${o}_raw" "$t60"
}

# bell NAME SECONDS T60 FREQ: sine with two quieter, faster-dying overtones.
bell() {
    local o=$1 d=$2 t60=$3 f=$4
    ping "${o}_1" "$d" "$t60" sine "$f"
    ping "${o}_2" "$d" "$(calc "$t60 * 0.45")" sine "$(calc "$f * 2")"
    if awk -v f="$f" 'BEGIN { exit !(f * 3 < 10000) }'; then
        ping "${o}_3" "$d" "$(calc "$t60 * 0.25")" sine "$(calc "$f * 3")"
        mixv "$o" "${o}_1" 0.6 "${o}_2" 0.25 "${o}_3" 0.12
    else
        mixv "$o" "${o}_1" 0.65 "${o}_2" 0.25
    fi
}

# click NAME CENTRE: a few milliseconds of band-passed noise.
click() { noise "${1}_n" whitenoise 0.008 bandpass "$2" 1.2q; decay "$1" "${1}_n" 0.005; }

# Vowel formants (Hz) for the bottle voices.
declare -A VOWEL=([a]="800 1200 2600" [e]="500 1900 2600" [i]="320 2300 3000" [o]="500 900 2500" [u]="340 780 2300")

# syl NAME SOURCE VOWEL SECONDS t0:f0 ...: one sung syllable. SOURCE is saw
# (buzzy), square (hollow), mellow (soft triangle) or breath (mostly air).
syl() {
    local o=$1 src=$2 v=$3 d=$4 f1 f2 f3; shift 4
    read -r f1 f2 f3 <<<"${VOWEL[$v]}"
    case $src in
        saw)    contour "${o}_src" sawtooth "$@" ;;
        square) contour "${o}_src" square "$@" ;;
        mellow) contour "${o}_t" triangle "$@"; contour "${o}_w" sawtooth "$@"
                mixv "${o}_src" "${o}_t" 0.7 "${o}_w" 0.3 ;;
        breath) contour "${o}_w" sawtooth "$@"; noise "${o}_n" pinknoise "$d"
                mixv "${o}_src" "${o}_w" 0.3 "${o}_n" 0.7 ;;
        *) die "unknown voice source $src" ;;
    esac
    fx "${o}_f1" "${o}_src" bandpass "$f1" 100h
    fx "${o}_f2" "${o}_src" bandpass "$f2" 140h
    fx "${o}_f3" "${o}_src" bandpass "$f3" 200h
    mixv "${o}_mix" "${o}_f1" 1.0 "${o}_f2" 0.7 "${o}_f3" 0.35 "${o}_src" 0.05
    fx "$o" "${o}_mix" fade h 0.012 "$d" "$(calc "$d * 0.45 < 0.05 ? $d * 0.45 : 0.05")"
}

# ---------------------------------------------------------------- levelling

# Loudness per family (see stats); the true peak is
# held to CEIL so nothing clips after encoding. Music sits under the effects.
declare -A TARGET=([ui]=-17 [fx]=-12 [jingle]=-13 [voice]=-13 [music]=-19)
declare -A QUALITY=([ui]=1 [fx]=1 [jingle]=1 [voice]=1 [music]=2)
CEIL=-1.0

# stats FILE -> "peak_dB loudness_dB". Loudness is the loudest 50 ms of RMS
# after a rough ear weighting (bass down, presence up), so a thump and a
# chime of the same loudness get about the same number.
stats() {
    local pk ld
    pk=$(sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    ld=$(sox "$1" -t dat - gain -6 highpass 60 treble 4 1500 2>/dev/null | awk -v n=$((SR / 20)) '
        /^;/ { next }
        { x = $2 * $2; k = c % n; s += x - b[k]; b[k] = x; c++; if (c >= n && s > m) m = s }
        END { if (c < n) m = s * n / (c ? c : 1); m /= n; printf "%.2f\n", (m > 0 ? 10 * log(m) / log(10) + 6 : -200) }')
    echo "$pk $ld"
}

# finish NAME FAMILY: level, close the tail, encode into the stage folder.
# The level is measured again on the decoded file and corrected, since lossy
# coding can shift both the loudness and a sharp peak.
finish() {
    local name=$1 fam=$2 src=$1 out pk ld g delta try
    [[ -n ${TARGET[$fam]:-} ]] || die "unknown family $fam"
    if [[ $fam != music ]]; then
        # DC off and a closing fade so no clip ends on a step. (Music loops: left as is.)
        fx "${name}_fin" "$name" highpass 30 fade t 0 "$(dur "$name")" 0.004
        src=${name}_fin
    fi
    out=$STAGE/$name.$EXT
    g=0
    for try in 1 2 3 4 5 6; do
        if [[ $EXT == ogg ]]; then
            sx "$(p "$src")" -C "${QUALITY[$fam]}" "$out" gain "$g"
        else
            sx "$(p "$src")" -b 16 "$out" gain "$g"
        fi
        read -r pk ld < <(stats "$out")
        delta=$(awk -v t="${TARGET[$fam]}" -v l="$ld" -v p="$pk" -v c="$CEIL" 'BEGIN {
            d = t - l; if (p + d > c) d = c - p; printf "%.2f", d }')
        if awk -v d="$delta" -v p="$pk" 'BEGIN { exit !(p <= -0.3 && d < 0.3 && d > -0.3) }'; then
            return 0
        fi
        g=$(calc "$g + $delta")
    done
    awk -v p="$pk" 'BEGIN { exit !(p <= -0.3) }' || die "$name: cannot bring the encoded peak under -0.3 dBFS"
}

# ---------------------------------------------------------------- music

# bgm: 8 bars of C Am F G C Am Dm G at 150 bpm (12.8 s). Every note lasts a
# whole number of eighths (4410 samples), so the loop is sample-exact; the
# reverb is run over two passes and the second kept, so its tail wraps round.
EIGHTH=4410

# track NAME WAVE T60 WEIGHT2 NOTE:EIGHTHS ...: notes struck one after the
# other; each has an octave overtone (WEIGHT2) and dies within its own slot.
track() {
    local o=$1 wave=$2 t60=$3 w2=$4 i=0 parts=() n len f s; shift 4
    for n in "$@"; do
        IFS=: read -r note len <<<"$n"
        s=$((len * EIGHTH))
        if [[ $note == r ]]; then
            gen "${o}_$i" trim 0 "${s}s"
        else
            f=$(hz "$note")
            gen "${o}_${i}a" synth "${s}s" "$wave" "$f" gain -4
            gen "${o}_${i}b" synth "${s}s" sine "$(calc "$f * 2")" gain -4
            mixv "${o}_${i}m" "${o}_${i}a" 0.8 "${o}_${i}b" "$w2"
            decay "${o}_${i}d" "${o}_${i}m" "$t60"
            fx "${o}_$i" "${o}_${i}d" fade t 0.004 "${s}s" 0.015
        fi
        parts+=("${o}_$i")
        i=$((i + 1))
    done
    join "$o" "${parts[@]}"
}

make_bgm() {
    track mel triangle 0.7 0.18 \
        G4:1 C5:1 E5:2 D5:1 C5:1 E5:2 \
        A4:1 C5:1 E5:2 A5:2 G5:2 \
        F5:1 E5:1 D5:2 C5:2 A4:2 \
        B4:1 C5:1 D5:2 G5:3 r:1 \
        E5:1 G5:1 C6:2 B5:1 G5:1 E5:2 \
        A5:2 G5:1 E5:1 C5:2 E5:2 \
        F5:1 E5:1 D5:2 A4:2 F5:2 \
        D5:2 E5:1 D5:1 B4:2 r:2
    track bass triangle 0.5 0.25 \
        C3:2 G3:2 C4:2 G3:2  A2:2 E3:2 A3:2 E3:2  F2:2 C3:2 F3:2 C3:2  G2:2 D3:2 G3:2 D3:2 \
        C3:2 G3:2 C4:2 G3:2  A2:2 E3:2 A3:2 E3:2  D3:2 A3:2 D4:2 A3:2  G2:2 D3:2 G3:2 D3:2
    fx bass_lp bass lowpass 900

    # Soft sustained chord under each bar.
    local bar=$((8 * EIGHTH)) i=0 chords=() c
    for c in "C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4" "C4 E4 G4" "A3 C4 E4" "D4 F4 A3" "G3 B3 D4"; do
        read -r a b d <<<"$c"
        gen "pad_$i" synth "${bar}s" sine "$(hz "$a")" sine "$(hz "$b")" sine "$(hz "$d")" \
            tremolo 3 15 fade h 0.3 "${bar}s" 0.5
        chords+=("pad_$i")
        i=$((i + 1))
    done
    join pad "${chords[@]}"

    # Light shaker on the eighths, leaning on the off-beats.
    noise shk_on whitenoise 0.03 highpass 6500
    decay shk_ond shk_on 0.02
    fx shk_a shk_ond pad 0 0.2 trim 0 "${EIGHTH}s" vol 0.45
    fx shk_b shk_ond pad 0 0.2 trim 0 "${EIGHTH}s"
    join shk_bar shk_a shk_b shk_a shk_b shk_a shk_b shk_a shk_b
    fx shaker shk_bar repeat 7

    mixv bgm_dry mel 0.5 bass_lp 0.32 pad 0.14 shaker 0.15
    local loop; loop=$(sox --i -s "$(p bgm_dry)")
    [[ $loop -eq $((64 * EIGHTH)) ]] || die "bgm: loop is $loop samples, expected $((64 * EIGHTH))"
    join bgm_twice bgm_dry bgm_dry
    fx bgm_wet bgm_twice gain -4 highpass 40 lowpass 7000 reverb 35 60 60
    fx bgm bgm_wet trim "${loop}s" "${loop}s"
    finish bgm music
}

# ---------------------------------------------------------------- interface

make_ui() {
    # button: a rounded "tok" falling in pitch.
    contour btn_t sine 0:1700 0.065:850
    decay btn_d btn_t 0.035
    click btn_c 3000
    mixv button btn_d 0.8 btn_c 0.3
    finish button ui

    # listUIBtn: four clicks of different colour for the rotation.
    local i spec
    i=1
    for spec in "sine 0:1250 0.06:700 0.035" "triangle 0:1900 0.055:1100 0.03" \
                "sine 0:820 0.07:1300 0.045" "square 0:720 0.06:450 0.03"; do
        read -r wave a b t60 <<<"$spec"
        contour "ui${i}_t" "$wave" "$a" "$b"
        fx "ui${i}_l" "ui${i}_t" lowpass 3500
        decay "ui${i}_d" "ui${i}_l" "$t60"
        click "ui${i}_c" $((1500 + i * 700))
        mixv "listUIBtn_$i" "ui${i}_d" 0.8 "ui${i}_c" 0.25
        finish "listUIBtn_$i" ui
        i=$((i + 1))
    done

    # buttonback: two blips stepping down.
    contour bk1_t sine 0:1000 0.05:880
    decay bk1 bk1_t 0.04
    contour bk2_t sine 0:700 0.075:540
    decay bk2_d bk2_t 0.06
    at bk2 bk2_d 0.055
    mixv buttonback bk1 0.7 bk2 0.7
    finish buttonback ui

    # btnSwap: a short swish with a light upward glide.
    noise sw_n pinknoise 0.17 bandpass 3000 1.0q fade h 0.07 0.17 0.1
    contour sw_t sine 0:480 0.17:900
    decay sw_td sw_t 0.12
    mixv btnSwap sw_n 0.9 sw_td 0.35
    finish btnSwap ui

    # fizzTick: a fizzy tick.
    noise fz_n whitenoise 0.05 highpass 4500
    decay fz_nd fz_n 0.028
    ping fz_t 0.05 0.012 sine 3400
    mixv fizzTick fz_nd 0.8 fz_t 0.4
    finish fizzTick ui
}

make_wheel() {
    # spinopen: the pointer ticking past a segment (plays many times a spin).
    ping so_t 0.045 0.016 sine 2500
    ping so_w 0.045 0.01 triangle 1200
    click so_c 3500
    mixv spinopen so_t 0.6 so_w 0.3 so_c 0.4
    finish spinopen ui

    # spinclick: the lever is pulled and the wheel winds up.
    click sc_c 1400
    contour sc_th sine 0:170 0.06:80
    decay sc_thd sc_th 0.05
    local i=0 t ticks=()
    for t in 0.06 0.13 0.19 0.24 0.28 0.315; do
        ping "sc_k$i" 0.03 0.012 sine 1800
        at "sc_ka$i" "sc_k$i" "$t"
        ticks+=("sc_ka$i" 0.35)
        i=$((i + 1))
    done
    contour sc_wh sawtooth 0:180 0.35:520
    fx sc_whl sc_wh lowpass 900 fade h 0.1 0.35 0.08
    mixv spinclick sc_c 0.5 sc_thd 0.6 sc_whl 0.2 "${ticks[@]}"
    finish spinclick ui

    # spinclose: the wheel stops with a clunk and a two-note ding.
    contour scl_th sine 0:150 0.1:70
    decay scl_thd scl_th 0.08
    bell scl_b1 0.5 0.4 "$(hz G5)"
    bell scl_b2r 0.45 0.4 "$(hz D6)"
    at scl_b2 scl_b2r 0.05
    mixv spinclose scl_thd 0.6 scl_b1 0.5 scl_b2 0.45
    finish spinclose jingle

    # gachaclick: the crank ratchets three times.
    local parts=()
    i=0
    for t in 0 0.045 0.09; do
        click "gc_c$i" 2500
        ping "gc_p$i" 0.03 0.015 square 1100
        mixv "gc_m$i" "gc_c$i" 0.6 "gc_p$i" 0.25
        at "gc_a$i" "gc_m$i" "$t"
        parts+=("gc_a$i" 0.6)
        i=$((i + 1))
    done
    mixv gachaclick "${parts[@]}"
    finish gachaclick ui

    # gachaopen: a capsule pops and a reel lands (also played on every reel change).
    contour go_p sine 0:600 0.03:1400
    decay go_pd go_p 0.03
    bell go_b 0.12 0.09 1400
    at go_ba go_b 0.025
    mixv gachaopen go_pd 0.6 go_ba 0.6
    finish gachaopen ui

    # gachaend: the prize is revealed.
    parts=()
    i=0
    for n in G5 B5 D6 G6; do
        bell "ge_$i" 0.6 0.45 "$(hz "$n")"
        at "ge_a$i" "ge_$i" "$(calc "$i * 0.07")"
        parts+=("ge_a$i" 0.4)
        i=$((i + 1))
    done
    sparkle ge_sp 8 0.2 0.7
    mixv gachaend "${parts[@]}" ge_sp 0.3
    finish gachaend jingle
}

# sparkle NAME COUNT FROM TO: glints at seeded random times between FROM and TO.
sparkle() {
    local o=$1 count=$2 from=$3 to=$4 parts=() i t f a
    i=0
    while read -r t f a; do
        ping "${o}_$i" 0.09 0.06 sine "$f"
        at "${o}_a$i" "${o}_$i" "$t"
        parts+=("${o}_a$i" "$a")
        i=$((i + 1))
    done < <(rng "$(printf %s "$o" | cksum | cut -d' ' -f1)" -v n="$count" -v a="$from" -v b="$to" '
        BEGIN { for (i = 0; i < n; i++)
            printf "%.3f %.0f %.2f\n", a + rnd() * (b - a), 3500 + rnd() * 4500, 0.2 + rnd() * 0.25 }')
    mixv "$o" "${parts[@]}"
}

# ---------------------------------------------------------------- bottles

make_pops() {
    # bottleOpen: cork pops, each a quick upward "thwop" with a puff of gas.
    local i=1 spec
    for spec in "380 1100 0.07 0.05 0.12" "280 800 0.1 0.07 0.08" "480 1500 0.055 0.04 0.16" "330 1250 0.085 0.06 0.1"; do
        read -r a b d t60 gas <<<"$spec"
        contour "bo${i}_t" sine "0:$a" "$(calc "$d * 0.45"):$b" "$d:$(calc "$b * 0.92")"
        decay "bo${i}_td" "bo${i}_t" "$t60"
        click "bo${i}_c" $((1800 + i * 300))
        noise "bo${i}_g" whitenoise 0.18 highpass 3500
        decay "bo${i}_gd" "bo${i}_g" 0.13
        at "bo${i}_ga" "bo${i}_gd" 0.012
        mixv "bottleOpen_$i" "bo${i}_td" 0.8 "bo${i}_c" 0.45 "bo${i}_ga" "$gas"
        finish "bottleOpen_$i" fx
        i=$((i + 1))
    done

    # milkOpen: a soft carton cap "plop" and a small bubble.
    click mo_c 1200
    contour mo_t sine 0:520 0.09:230
    decay mo_td mo_t 0.08
    contour mo_b sine 0:700 0.04:1150
    decay mo_bd mo_b 0.035
    at mo_ba mo_bd 0.075
    mixv milkOpen mo_c 0.3 mo_td 0.7 mo_ba 0.35
    finish milkOpen fx

    # canOpen: the tab clicks, then the can hisses.
    click co_c 4000
    ping co_p1 0.06 0.03 sine 3200
    ping co_p2 0.05 0.02 sine 4700
    noise co_h whitenoise 0.42 highpass 2500 lowpass 9000 tremolo 45 25
    decay co_hd co_h 0.38
    fx co_ha co_hd fade t 0.01 0.42 0.02 pad 0.012
    mixv canOpen co_c 0.6 co_p1 0.25 co_p2 0.15 co_ha 0.6
    finish canOpen fx

    # spray: an aerosol burst.
    click sp_c 2500
    noise sp_n whitenoise 0.46 highpass 3500 gain -6 equalizer 6500 1q 6 tremolo 28 15 fade h 0.015 0.46 0.16
    mixv spray sp_c 0.3 sp_n 0.45
    finish spray fx

    # redbull: the energy can pops with a zap, then fizzes and powers up.
    contour rb_z sawtooth 0:1800 0.09:160
    fx rb_zl rb_z lowpass 5000
    decay rb_zd rb_zl 0.1
    contour rb_u square 0:200 0.32:900
    fx rb_ul rb_u lowpass 3000 tremolo 30 70 fade h 0.05 0.32 0.1 pad 0.1
    noise rb_f whitenoise 0.48 highpass 5000 tremolo 37 60
    decay rb_fd rb_f 0.45
    mixv redbull rb_zd 0.5 rb_ul 0.3 rb_fd 0.35
    finish redbull fx

    # wings: three flaps of air.
    local parts=() t amp k=0 lp
    for spec in "0 1.0 1500" "0.13 0.85 1300" "0.26 0.7 1150"; do
        read -r t amp lp <<<"$spec"
        noise "wg_$k" pinknoise 0.12 lowpass "$lp" highpass 200 fade h 0.045 0.12 0.07
        at "wg_a$k" "wg_$k" "$t"
        parts+=("wg_a$k" "$amp")
        k=$((k + 1))
    done
    mixv wings "${parts[@]}"
    finish wings fx

    # teleport: a swelling whoosh with a rising, warbling tone.
    noise tp_n pinknoise 0.5 highpass 300 fade h 0.2 0.5 0.25 flanger 0 3 0 70 3
    contour tp_t sine 0:250 0.35:2200 0.5:2600
    fx tp_tt tp_t tremolo 24 60 fade h 0.08 0.5 0.15
    mixv teleport tp_n 0.55 tp_tt 0.35
    finish teleport fx

    # bouncy: a spring "boing" whose wobble settles.
    local wob="0:140 0.03:270 0.07:200 0.11:252 0.15:210 0.19:242 0.23:217 0.27:234 0.31:222 0.35:230 0.5:226" pt up=() up2=()
    for pt in $wob; do
        up+=("${pt%%:*}:$(calc "${pt##*:} * 1.5")")
        up2+=("${pt%%:*}:$(calc "${pt##*:} * 3")")
    done
    contour bc_t triangle "${up[@]}"
    contour bc_s sine "${up2[@]}"
    mixv bc_m bc_t 0.7 bc_s 0.3
    decay bc_d bc_m 0.5
    contour bc_th sine 0:120 0.06:60
    decay bc_thd bc_th 0.05
    mixv bouncy bc_d 0.8 bc_thd 0.4
    finish bouncy fx
}

make_glass() {
    # glassHit1: a light clink.
    bell gh1_a 0.32 0.3 1700
    ping gh1_b 0.32 0.18 sine 3944
    ping gh1_c 0.32 0.1 sine 7225
    click gh1_k 5000
    mixv glassHit1 gh1_a 0.6 gh1_b 0.35 gh1_c 0.2 gh1_k 0.3
    finish glassHit1 fx

    # glassHit2: a harder knock that cracks.
    bell gh2_a 0.42 0.25 2100
    ping gh2_b 0.42 0.15 sine 4870
    noise gh2_n whitenoise 0.03 bandpass 3000 0.8q
    decay gh2_nd gh2_n 0.02
    local parts=() t i=0
    while read -r t; do
        noise "gh2_k$i" whitenoise 0.004 highpass 2000
        at "gh2_ka$i" "gh2_k$i" "$t"
        parts+=("gh2_ka$i" 0.5)
        i=$((i + 1))
    done < <(rng 42 'BEGIN { for (i = 0; i < 7; i++) printf "%.3f\n", 0.01 + rnd() * 0.12 }')
    mixv glassHit2 gh2_a 0.45 gh2_b 0.25 gh2_nd 0.6 "${parts[@]}"
    finish glassHit2 fx

    # glassHit3: the bottle shatters: a thump, a crash and falling shards.
    contour gh3_th sine 0:160 0.12:60
    decay gh3_thd gh3_th 0.1
    noise gh3_n whitenoise 0.8 highpass 1800
    decay gh3_nd gh3_n 0.5
    parts=()
    local f d t60 a
    i=0
    while read -r t f d t60 a; do
        ping "gh3_s$i" "$d" "$t60" sine "$f"
        at "gh3_sa$i" "gh3_s$i" "$t"
        parts+=("gh3_sa$i" "$a")
        i=$((i + 1))
    done < <(rng 7 'BEGIN { for (i = 0; i < 18; i++) {
        t = rnd() * rnd() * 0.55; t60 = 0.05 + rnd() * 0.1
        printf "%.3f %.0f %.3f %.3f %.2f\n", t, 2500 + rnd() * 6500, t60 + 0.02, t60, 0.15 + rnd() * 0.25 } }')
    mixv gh3_sh "${parts[@]}"
    mixv glassHit3 gh3_thd 0.5 gh3_nd 0.35 gh3_sh 0.6
    finish glassHit3 fx
}

# ---------------------------------------------------------------- pickups and results

make_stars() {
    # listStars: star pickups chime up a major arpeggio, one step per star.
    local i=1 n
    for n in C6 E6 G6 C7 E7; do
        bell "st${i}_b" 0.42 0.5 "$(hz "$n")"
        ping "st${i}_g" 0.1 0.05 sine "$(calc "$(hz "$n") * 4 > 10000 ? $(hz "$n") * 2.5 : $(hz "$n") * 4")"
        at "st${i}_ga" "st${i}_g" 0.02
        mixv "listStars_$i" "st${i}_b" 0.8 "st${i}_ga" 0.2
        finish "listStars_$i" fx
        i=$((i + 1))
    done

    # listEndStars: the result stars land, each brighter than the last.
    i=1
    local chord
    for chord in "C6 G6" "E6 B6" "G6 C7 E7"; do
        contour "es${i}_th" sine 0:220 0.07:110
        decay "es${i}_thd" "es${i}_th" 0.06
        local parts=("es${i}_thd" 0.5) k=0
        for n in $chord; do
            bell "es${i}_$k" 0.6 0.55 "$(hz "$n")"
            parts+=("es${i}_$k" 0.4)
            k=$((k + 1))
        done
        sparkle "es${i}_sp" $((2 + i * 2)) 0.05 0.45
        parts+=("es${i}_sp" 0.25)
        mixv "listEndStars_$i" "${parts[@]}"
        finish "listEndStars_$i" jingle
        i=$((i + 1))
    done

    # StarStartAud: a rising shimmer as the result stars begin.
    contour ss_t sine 0:500 0.45:1800 0.55:1900
    fx ss_tt ss_t tremolo 18 50 fade h 0.05 0.55 0.15
    noise ss_n pinknoise 0.55 highpass 3000 fade h 0.3 0.55 0.2
    bell ss_b 0.15 0.12 "$(hz C7)"
    at ss_ba ss_b 0.4
    mixv StarStartAud ss_tt 0.5 ss_n 0.3 ss_ba 0.3
    finish StarStartAud jingle

    # Gems: a quick glittering arpeggio.
    local parts=()
    i=0
    for n in E6 G#6 B6 E7; do
        bell "gm_$i" 0.3 0.25 "$(hz "$n")"
        at "gm_a$i" "gm_$i" "$(calc "$i * 0.045")"
        parts+=("gm_a$i" 0.4)
        i=$((i + 1))
    done
    ping gm_g1 0.1 0.07 sine 4200
    ping gm_g2 0.1 0.07 sine 5300
    at gm_g1a gm_g1 0.16
    at gm_g2a gm_g2 0.2
    mixv Gems "${parts[@]}" gm_g1a 0.25 gm_g2a 0.2
    finish Gems fx
}

# lead NAME NOTE SECONDS T60: a bright note for the jingles.
lead() {
    local o=$1 f; f=$(hz "$2")
    ping "${o}_a" "$3" "$4" triangle "$f"
    ping "${o}_b" "$3" "$(calc "$4 * 0.5")" square "$f"
    fx "${o}_bl" "${o}_b" lowpass 2500
    mixv "$o" "${o}_a" 0.7 "${o}_bl" 0.2
}

make_jingles() {
    # levelup: up the arpeggio to a held top note over the chord.
    local parts=() i=0 n
    for n in C5 E5 G5; do
        lead "lu_$i" "$n" 0.2 0.3
        at "lu_a$i" "lu_$i" "$(calc "$i * 0.09")"
        parts+=("lu_a$i" 0.5)
        i=$((i + 1))
    done
    lead lu_top C6 0.7 0.9
    at lu_topa lu_top 0.27
    gen lu_ch synth 0.7 sine "$(hz C5)" sine "$(hz E5)" sine "$(hz G5)"
    decay lu_chd lu_ch 0.9
    at lu_cha lu_chd 0.27
    mixv levelup "${parts[@]}" lu_topa 0.55 lu_cha 0.3
    finish levelup jingle

    # levelperfect: a longer run, a full chord and a shower of sparkles.
    parts=()
    i=0
    for n in C5 E5 G5 C6 E6 G6; do
        lead "lp_$i" "$n" 0.18 0.25
        at "lp_a$i" "lp_$i" "$(calc "$i * 0.065")"
        parts+=("lp_a$i" 0.45)
        i=$((i + 1))
    done
    lead lp_top C7 0.95 1.1
    at lp_topa lp_top 0.39
    gen lp_ch synth 1.0 sine "$(hz C5)" sine "$(hz E5)" sine "$(hz G5)" sine "$(hz C6)" tremolo 7 20
    decay lp_chd lp_ch 1.2
    at lp_cha lp_chd 0.39
    sparkle lp_sp 10 0.45 1.2
    mixv levelperfect "${parts[@]}" lp_topa 0.4 lp_cha 0.3 lp_sp 0.3
    finish levelperfect jingle

    # levelFail: a sad trombone, "wah wah wah waaah".
    parts=()
    local spec t len a b k=0
    for spec in "0 0.22 392 388" "0.25 0.22 370 366" "0.5 0.22 349 345"; do
        read -r t len a b <<<"$spec"
        contour "lf_$k" sawtooth "0:$a" "$len:$b"
        fx "lf_f$k" "lf_$k" gain -6 lowpass 1400 equalizer 700 1q 6 fade h 0.04 "$len" 0.08
        at "lf_a$k" "lf_f$k" "$t"
        parts+=("lf_a$k" 0.5)
        k=$((k + 1))
    done
    contour lf_l sawtooth 0:330 0.1:330 0.18:322 0.26:334 0.34:320 0.42:332 0.5:318 0.58:326 0.66:310
    fx lf_lf lf_l gain -6 lowpass 1300 equalizer 700 1q 6 fade h 0.04 0.66 0.3
    at lf_la lf_lf 0.75
    mixv levelFail "${parts[@]}" lf_la 0.55
    finish levelFail jingle
}

# ---------------------------------------------------------------- voices

# voice NAME PROCESS... -- then syllable specs "SOURCE VOWEL SECONDS POINTS..."
# or "gap SECONDS"; the syllables are joined, then PROCESS is applied.
voice() {
    local o=$1 proc=() parts=() k=0 spec; shift
    while (($#)) && [[ $1 != -- ]]; do proc+=("$1"); shift; done
    shift
    for spec in "$@"; do
        read -r -a f <<<"$spec"
        if [[ ${f[0]} == gap ]]; then
            rest "${o}_$k" "${f[1]}"
        else
            syl "${o}_$k" "${f[0]}" "${f[1]}" "${f[2]}" "${f[@]:3}"
        fi
        parts+=("${o}_$k")
        k=$((k + 1))
    done
    if ((${#parts[@]} > 1)); then join "${o}_j" "${parts[@]}"; else fx "${o}_j" "${parts[0]}"; fi
    if ((${#proc[@]})); then fx "$o" "${o}_j" "${proc[@]}"; else fx "$o" "${o}_j"; fi
}

# bubble NAME AT: a little rising bloop.
bubble() {
    contour "${1}_t" sine 0:520 0.035:1150
    decay "${1}_d" "${1}_t" 0.03
    at "$1" "${1}_d" "$2"
}

make_voices() {
    # milkVoice: cheerful, high and bright.
    voice milkVoice_1 -- "saw e 0.22 0:380 0.08:560 0.22:520"
    voice milkVoice_2 -- "saw i 0.11 0:440 0.11:520" "gap 0.03" "saw e 0.15 0:480 0.07:640 0.15:600"
    voice milkVoice_3 -- "saw a 0.09 0:420 0.09:470" "gap 0.03" "saw a 0.13 0:470 0.06:580 0.13:540"
    voice milkVoice_4 -- "saw u 0.1 0:360 0.1:420" "gap 0.02" "saw o 0.15 0:430 0.07:620 0.15:560"

    # cokeVoice: bubbly, warbling, with bubbles popping round it.
    voice cv1 tremolo 22 45 -- "saw u 0.09 0:300 0.09:340" "gap 0.02" "saw o 0.11 0:330 0.11:390"
    voice cv2 tremolo 18 35 -- "saw o 0.2 0:260 0.05:330 0.1:300 0.15:380 0.2:420"
    voice cv3 tremolo 25 40 -- "saw u 0.06 0:320 0.06:330" "gap 0.02" "saw u 0.06 0:360 0.06:370" "gap 0.02" "saw o 0.07 0:410 0.07:440"
    voice cv4 tremolo 20 35 -- "saw a 0.1 0:350 0.1:400" "saw u 0.14 0:400 0.14:330"
    local i
    for i in 1 2 3 4; do
        bubble "cb${i}_1" "$(calc "$(dur "cv$i") - 0.02")"
        bubble "cb${i}_2" 0.01
        mixv "cokeVoice_$i" "cv$i" 0.85 "cb${i}_1" 0.3 "cb${i}_2" 0.2
    done

    # canVoice: tinny and robotic, as if from inside the can.
    local tin=(gain -6 highpass 500 lowpass 4500 echo 0.8 0.8 1.1 0.45 2.3 0.3)
    voice canVoice_1 "${tin[@]}" -- "square e 0.09 0:300 0.09:300" "gap 0.02" "square o 0.12 0:220 0.12:220"
    voice canVoice_2 "${tin[@]}" -- "square i 0.07 0:340 0.07:340" "gap 0.025" "square i 0.09 0:380 0.09:380"
    voice canVoice_3 "${tin[@]}" -- "square a 0.18 0:230 0.09:300 0.18:260"
    voice canVoice_4 "${tin[@]}" -- "square o 0.06 0:250 0.06:250" "gap 0.02" "square a 0.06 0:280 0.06:280" "gap 0.02" "square i 0.09 0:330 0.09:330"

    # sprayVoice: breathy and whispery.
    voice sprayVoice_1 -- "breath a 0.2 0:300 0.2:260"
    voice sprayVoice_2 -- "breath i 0.08 0:340 0.08:350" "gap 0.03" "breath i 0.1 0:370 0.1:390"
    voice sprayVoice_3 -- "breath u 0.24 0:280 0.12:320 0.24:270"
    noise svs_n pinknoise 0.1 highpass 2500 fade h 0.03 0.1 0.04 vol 0.25
    voice svs_v -- "breath a 0.12 0:310 0.12:280"
    join sprayVoice_4 svs_n svs_v

    # wineVoice: low, round and mellow.
    local soft=(lowpass 2200)
    voice wineVoice_1 "${soft[@]}" -- "mellow o 0.28 0:175 0.28:140"
    voice wineVoice_2 "${soft[@]}" -- "mellow u 0.1 0:150 0.1:160" "gap 0.01" "mellow a 0.18 0:165 0.09:195 0.18:180"
    voice wineVoice_3 "${soft[@]}" -- "mellow a 0.3 0:185 0.07:178 0.14:186 0.21:176 0.3:160"
    voice wineVoice_4 "${soft[@]}" -- "mellow o 0.1 0:190 0.1:190" "gap 0.03" "mellow o 0.16 0:200 0.16:150"

    local kind
    for kind in milkVoice cokeVoice canVoice sprayVoice wineVoice; do
        for i in 1 2 3 4; do finish "${kind}_$i" voice; done
    done
}

# ---------------------------------------------------------------- build

make_bgm
make_ui
make_wheel
make_pops
make_glass
make_stars
make_jingles
make_voices

# Players and lists of the sound manager, in its declared order.
ORDER=(bgm button buttonback btnSwap levelup levelperfect levelFail canOpen StarStartAud Gems wings
       teleport redbull bouncy spray gachaclick gachaopen gachaend spinclick spinopen spinclose
       bottleOpen milkOpen milkVoice cokeVoice canVoice sprayVoice wineVoice
       glassHit1 glassHit2 glassHit3 fizzTick listStars listEndStars listUIBtn)
LISTS=" bottleOpen milkVoice cokeVoice canVoice sprayVoice wineVoice listStars listEndStars listUIBtn "

# ---------------------------------------------------------------- checks and manifest

fail=0
check() { echo "make_sounds: $*" >&2; fail=1; }

# check_file FILE MIN_SECONDS MAX_SECONDS
check_file() {
    local f=$1 lo=$2 hi=$3 rate ch d pk rpk
    rate=$(sox --i -r "$f"); ch=$(sox --i -c "$f"); d=$(sox --i -D "$f")
    read -r pk rpk < <(stats "$f")
    [[ $rate == "$SR" ]] || check "$(basename "$f"): rate $rate, expected $SR"
    [[ $ch == 1 ]] || check "$(basename "$f"): $ch channels, expected mono"
    awk -v d="$d" -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(d >= lo && d <= hi) }' ||
        check "$(basename "$f"): $d s is outside $lo..$hi s"
    awk -v p="$pk" 'BEGIN { exit !(p <= -0.3) }' || check "$(basename "$f"): peak $pk dBFS (clips)"
    awk -v r="$rpk" 'BEGIN { exit !(r > -40) }' || check "$(basename "$f"): nearly silent ($rpk dB RMS)"
}

declare -A SEEN=()
json="{"
sep=""
for name in "${ORDER[@]}"; do
    if [[ $LISTS == *" $name "* ]]; then
        files=()
        i=1
        while [[ -f $STAGE/${name}_$i.$EXT ]]; do files+=("${name}_$i.$EXT"); i=$((i + 1)); done
        ((${#files[@]} >= 3 && ${#files[@]} <= 5)) || check "$name: ${#files[@]} entries, expected 3 to 5"
        entry="["
        for i in "${!files[@]}"; do
            ((i)) && entry+=", "
            entry+="\"${files[i]}\""
            SEEN[${files[i]}]=1
        done
        entry+="]"
    else
        files=("$name.$EXT")
        [[ -f $STAGE/$name.$EXT ]] || check "$name: no file"
        SEEN[$name.$EXT]=1
        entry="\"$name.$EXT\""
    fi
    json+="$sep"$'\n'"  \"$name\": $entry"
    sep=","
    for f in "${files[@]}"; do
        [[ -f $STAGE/$f ]] || continue
        if [[ $name == bgm ]]; then check_file "$STAGE/$f" 8 16; else check_file "$STAGE/$f" 0.03 1.6; fi
    done
done
json+=$'\n'"}"
for f in "$STAGE"/*."$EXT"; do
    [[ -n ${SEEN[$(basename "$f")]:-} ]] || check "$(basename "$f"): made but not in the manifest"
done
((fail == 0)) || die "checks failed; $OUT left as it was"
printf '%s\n' "$json" >"$STAGE/sounds.json"

# ---------------------------------------------------------------- install

mkdir -p "$OUT"
# Drop the files of the previous set (as its manifest names them), nothing else.
if [[ -f $OUT/sounds.json ]]; then
    grep -o '"[^"/]*\.\(ogg\|wav\)"' "$OUT/sounds.json" | tr -d '"' | while read -r f; do rm -f "$OUT/$f"; done
fi
cp "$STAGE"/*."$EXT" "$STAGE"/sounds.json "$OUT"/

total=0
printf '%-22s %8s %8s %9s\n' file seconds bytes "peak dB"
for f in "$STAGE"/*."$EXT"; do
    f=$OUT/$(basename "$f")
    s=$(stat -c %s "$f"); total=$((total + s))
    read -r pk _ < <(stats "$f")
    printf '%-22s %8.3f %8d %9s\n' "$(basename "$f")" "$(sox --i -D "$f")" "$s" "$pk"
done
echo "$(ls "$STAGE"/*."$EXT" | wc -l) files, $total bytes in $OUT"
