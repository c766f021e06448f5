#!/usr/bin/env python3
"""Wall time of whole headless autopilot races, start-up included, beside the 0.1 s target.

Runs `tarvik --headless --race N --car 1 --autopilot` for races 1-10 (race 4 with the
boards and planks it needs, and race 3 also with vehicle 3) several times each, after one
warm-up run, and prints each race's median, minimum and maximum wall time with the race's
own result line, so a change that makes a race faster but ends it differently shows at once.
Beside them, the start-up: the median wall time of the same command stopped after its first
frame (`--frames 1`: libraries loaded, save and scripts read, the race scene built), so
that what a race costs is seen apart from what starting costs.

Usage: bench/headless_races.py [--build DIR | --game PROGRAM] [--runs N] [--profile default|iphone|ipad]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

TARGET_S = 0.1
PROFILES = {
    "default": [],
    "iphone": ["--model", "iPhone", "--screen-height", "960"],
    "ipad": ["--model", "iPad", "--screen-height", "1024"],
}
# (race, vehicle, items held): race 4 needs boards to cross its gaps.
CASES = [(r, 1, "5:1,12:10" if r == 4 else "5:1") for r in range(1, 11)] + [(3, 3, "5:1")]


def run_once(cmd):
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    wall = time.perf_counter() - start
    lines = [ln for ln in done.stdout.splitlines() if ln.strip()]
    return wall, (lines[-1] if lines else f"exit {done.returncode}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--game", help="the game's program (default BUILD/tarvik)")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--profile", choices=sorted(PROFILES), default="default")
    args = ap.parse_args()
    game = args.game or os.path.join(args.build, "tarvik")
    if not os.access(game, os.X_OK):
        sys.exit(f"headless_races: no game at {game}: build it first")

    print(f"headless autopilot races, {args.runs} runs each after a warm-up, profile {args.profile}")
    print(f"{'race':>4} {'car':>3}  {'median':>8} {'min':>8} {'max':>8}  {'target':>8}  {'':4}  {'start-up':>8}  result")
    missed = 0
    for race, car, items in CASES:
        cmd = [game, "--headless", "--race", str(race), "--car", str(car), "--autopilot",
               "--items", items] + PROFILES[args.profile]
        run_once(cmd)
        walls, results = [], set()
        for _ in range(args.runs):
            wall, result = run_once(cmd)
            walls.append(wall)
            results.add(result)
        starts = [run_once(cmd + ["--frames", "1"])[0] for _ in range(args.runs)]
        med = statistics.median(walls)
        ok = med < TARGET_S
        missed += not ok
        result = " | ".join(sorted(results))  # more than one would mean the race is not repeatable
        print(f"{race:>4} {car:>3}  {med:>7.3f}s {min(walls):>7.3f}s {max(walls):>7.3f}s"
              f"  {'< %.1f s' % TARGET_S:>8}  {'ok' if ok else 'MISS':4}  {statistics.median(starts):>7.3f}s  {result}")
    print(f"{len(CASES) - missed} of {len(CASES)} races under {TARGET_S} s")


if __name__ == "__main__":
    main()
