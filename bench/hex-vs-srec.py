#!/usr/bin/env python3
"""Reading and writing HEX files: our converter, and zevode-cli convert,
against srec_cat doing the same conversion.

Runs whole processes in pairs, ours then srec_cat's, on the same files, and
takes each process's CPU time (user + system, from wait4; a wall clock around
processes of a few milliseconds measures the start-up of the machine more
than the program). A sample is the sum of --repeat runs in a row; the ratio
ours / srec_cat is taken pair by pair and its median printed, with the
spread. The machine may be shared: the load average is printed before and
after.

Every row converts the same image in the same dialect in both programs: the
512 KB image for the dialects with 24- or 32-bit addresses, its first 64 KB
for those with 16 (Intel8, Motorola S1, MOS Technology, Tektronix), for which
zevode refuses anything larger.

Also: the converter's peak memory for a 512 KB and a 16 MB file (it streams,
so the two must be alike; measured with GNU time), and with --blank-check the CPU time of a 512 KB
blank check through the simulated box (the ops benchmark).

Build first: cmake --preset release && cmake --build --preset release
Usage: bench/hex-vs-srec.py [--build build/release] [--runs 7] [--repeat 3]
                            [--baseline OTHER/zevode_hexconv] [--cli] [--blank-check]
With --cli also the whole program, zevode-cli convert, in every dialect both ways.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

DIALECTS = {
    2: "Intel8",
    3: "Intel32",
    4: "IntelMCS86",
    5: "MotorolaS1",
    6: "MotorolaS2",
    7: "MotorolaS3",
    8: "MosTechnology",
    9: "Tektronix",
}

# zevode-cli's name of each dialect.
CLI_NAMES = {2: "intel8", 3: "intel32", 4: "mcs86", 5: "s1", 6: "s2", 7: "s3", 8: "mos", 9: "tek"}

# The dialects with 16-bit addresses: they hold 64 KB at most.
SIXTEEN_BIT = {2, 5, 8, 9}
FULL_SIZE = 512 * 1024
SMALL_SIZE = 64 * 1024

# srec_cat's writer for each dialect.
SREC_WRITE = {
    2: ["-intel", "-address-length=2"],
    3: ["-intel", "-address-length=4"],
    4: ["-intel", "-address-length=3"],
    5: ["-motorola", "-address-length=2"],
    6: ["-motorola", "-address-length=3"],
    7: ["-motorola", "-address-length=4"],
    8: ["-mos_technologies"],
    9: ["-tektronix"],
}

# srec_cat's reader of each dialect. It reads the file we wrote, except in
# MOS Technology, whose end record it wants to hold the count of records:
# there it reads the file it wrote itself of the same image (READS_OWN). Our
# Tektronix checksums are the dialect's own, which srec_cat does not accept.
SREC_READ = {
    2: ["-intel"],
    3: ["-intel"],
    4: ["-intel"],
    5: ["-motorola"],
    6: ["-motorola"],
    7: ["-motorola"],
    8: ["-mos_technologies"],
    9: ["-tektronix", "-ignore-checksums"],
}
READS_OWN = {8}


def run(command, cwd=None):
    """CPU seconds of one whole process."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cwd)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(command)}")
    return usage.ru_utime + usage.ru_stime


def peak_kib(command):
    """Peak resident memory of one whole process, through GNU time: a child of
    this script would count the script's own memory, which exec keeps."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"failed ({result.returncode}): {' '.join(command)}")
    return int(result.stderr.strip().split("\n")[-1])


def sample(command, repeat, cwd=None):
    return sum(run(command, cwd) for _ in range(repeat))


def paired(ours, theirs, runs, repeat, others=(), cwd=None):
    """Median CPU per process of each command, and ratios ours/theirs."""
    for command in (ours, theirs, *others):
        run(command, cwd)  # warm-up: page cache, dynamic loader
    times = {"ours": [], "theirs": [], "others": [[] for _ in others]}
    for _ in range(runs):
        times["ours"].append(sample(ours, repeat, cwd) / repeat)
        times["theirs"].append(sample(theirs, repeat, cwd) / repeat)
        for index, other in enumerate(others):
            times["others"][index].append(sample(other, repeat, cwd) / repeat)
    ratios = [a / b for a, b in zip(times["ours"], times["theirs"])]
    other_ratios = [[a / b for a, b in zip(series, times["theirs"])] for series in times["others"]]
    return times, ratios, other_ratios


def load():
    with open("/proc/loadavg") as file:
        return " ".join(file.read().split()[:3])


def spread(values):
    return f"{statistics.median(values):.3f} ({min(values):.3f}-{max(values):.3f})"


def cli_table(options, work, images, hexes, srec_hexes):
    """zevode-cli convert, the whole program with its settings file, beside
    srec_cat on the same image and dialect, both ways."""
    cli = os.path.abspath(os.path.join(options.build, "src/cli/zevode-cli"))
    if not os.access(cli, os.X_OK):
        sys.exit(f"no {cli}: build the release preset first")
    with open(os.path.join(work, "KORVEX.INI"), "w") as ini:
        ini.write("[ZEVode INI-Section]\nHexLineLen=32\nFFSave=1\n")
    print("zevode-cli convert:")
    print("| Work | dialect | KB | zevode-cli ms | srec_cat ms | zevode-cli / srec_cat |")
    print("|---|---|---|---|---|---|")
    for work_name in ("read", "write"):
        for value, name in DIALECTS.items():
            image = images[value]
            size = str(os.path.getsize(image))
            if work_name == "read":
                ours = [cli, "convert", hexes[value], "out.bin", "--format", "bin", "--size", size]
                theirs = ["srec_cat", srec_hexes[value], *SREC_READ[value], "-o", "out2.bin", "-binary"]
            else:
                ours = [cli, "convert", image, "out.hex", "--format", CLI_NAMES[value], "--size", size]
                theirs = ["srec_cat", image, "-binary", "-o", "out2.hex", *SREC_WRITE[value], "-obs=32"]
            times, ratios, _ = paired(ours, theirs, options.runs, options.repeat, cwd=work)
            print(f"| {work_name} | {name} | {int(size) // 1024} | {1000 * statistics.median(times['ours']):.2f} | "
                  f"{1000 * statistics.median(times['theirs']):.2f} | {spread(ratios)} |", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--baseline", help="another zevode_hexconv, measured in the same pairs")
    parser.add_argument("--cli", action="store_true", help="also zevode-cli convert, whole program")
    parser.add_argument("--blank-check", action="store_true")
    options = parser.parse_args()

    converter = os.path.abspath(os.path.join(options.build, "bench/files/zevode_hexconv"))
    if not os.access(converter, os.X_OK):
        sys.exit(f"no {converter}: build the release preset first")
    if shutil.which("srec_cat") is None:
        sys.exit("srec_cat is not installed (package srecord)")
    version = subprocess.run(["srec_cat", "-version"], capture_output=True, text=True).stdout.split("\n")[0]
    baseline = os.path.abspath(options.baseline) if options.baseline else None

    print(f"{version}; {options.runs} pairs of {options.repeat} processes each; load average {load()}")
    work = tempfile.mkdtemp(prefix="zevode-vs-srec-")
    try:
        full = os.path.join(work, "image.bin")
        run([converter, "image", full])
        small = os.path.join(work, "small.bin")
        with open(full, "rb") as source, open(small, "wb") as target:
            target.write(source.read(SMALL_SIZE))
        images = {value: small if value in SIXTEEN_BIT else full for value in DIALECTS}
        hexes = {}
        srec_hexes = {}
        for value in DIALECTS:
            hexes[value] = os.path.join(work, f"image{value}.hex")
            run([converter, "write", str(value), images[value], hexes[value]])
            srec_hexes[value] = hexes[value]
            if value in READS_OWN:
                srec_hexes[value] = os.path.join(work, f"srec{value}.hex")
                run(["srec_cat", images[value], "-binary", "-o", srec_hexes[value], *SREC_WRITE[value], "-obs=32"])
        chip = os.path.join(work, "chip") + "/"
        os.mkdir(chip)
        scratch = os.path.join(work, "out")

        header = "| Work | dialect | KB | ours ms | srec_cat ms | ours / srec_cat |"
        rule = "|---|---|---|---|---|---|"
        if baseline:
            header += " baseline / srec_cat |"
            rule += "---|"
        print(header)
        print(rule)
        for work_name in ("read", "write"):
            for value, name in DIALECTS.items():
                image = images[value]
                size = os.path.getsize(image)
                if work_name == "read":
                    ours = [converter, "read", hexes[value], chip, str(size)]
                    theirs = ["srec_cat", srec_hexes[value], *SREC_READ[value], "-o", scratch + ".bin", "-binary"]
                    others = [[baseline, "read", hexes[value], chip, str(size)]] if baseline else []
                else:
                    ours = [converter, "write", str(value), image, scratch + ".hex"]
                    theirs = ["srec_cat", image, "-binary", "-o", scratch + ".srec.hex", *SREC_WRITE[value], "-obs=32"]
                    others = [[baseline, "write", str(value), image, scratch + ".hex"]] if baseline else []
                times, ratios, other_ratios = paired(ours, theirs, options.runs, options.repeat, others)
                row = (f"| {work_name} | {name} | {size // 1024} | {1000 * statistics.median(times['ours']):.2f} | "
                       f"{1000 * statistics.median(times['theirs']):.2f} | {spread(ratios)} |")
                if baseline:
                    row += f" {spread(other_ratios[0])} |"
                print(row, flush=True)

        if options.cli:
            cli_table(options, work, images, hexes, srec_hexes)

        # Peak memory of the converter: the same for 16 MB as for 512 KB.
        if os.access("/usr/bin/time", os.X_OK):
            big = os.path.join(work, "big.bin")
            run([converter, "image", big, str(16 << 20)])
            big_hex = os.path.join(work, "big.hex")
            print("converter peak memory (KiB), 512 KB / 16 MB file:")
            write_small = peak_kib([converter, "write", "3", image, scratch + ".hex"])
            write_big = peak_kib([converter, "write", "3", big, big_hex])
            read_small = peak_kib([converter, "read", hexes[3], chip])
            read_big = peak_kib([converter, "read", big_hex, chip, str(16 << 20)])
            print(f"  write Intel32: {write_small} / {write_big}")
            print(f"  read Intel32:  {read_small} / {read_big}")
        else:
            print("no GNU time (package time): peak memory not measured")

        if options.blank_check:
            bench = os.path.join(options.build, "bench/ops/ops_bench")
            result = subprocess.run([bench, "--benchmark_filter=BM_BlankCheck512K", "--benchmark_repetitions=5",
                                     "--benchmark_format=json"], capture_output=True, text=True, check=True)
            rows = json.loads(result.stdout)["benchmarks"]
            median = next(row for row in rows if row.get("aggregate_name") == "median")
            print(f"blank check of 512 KB through the simulated box: {median['cpu_time']:.1f} ms CPU "
                  f"(median of 5), {median['exchanges/byte']:.2f} exchanges per byte")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"load average after: {load()}")


if __name__ == "__main__":
    main()
