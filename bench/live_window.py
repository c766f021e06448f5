#!/usr/bin/env python3
"""Live figures of the game in a real window under Xvfb, seen from outside the process.

Starts one Xvfb, then runs build/tarvik in a 960 x 640 window (iPhone layout) for each
renderer choice (auto, gpu, software) and prints, beside the targets:
  first frame    exec to the first frame shown (warm: the median of later runs)
  menu ready     exec to the main menu built under its loading overlay
  idle menu CPU  CPU of the whole process (every thread) over the idle main menu, % of one core
  race CPU       the same over race 1 driven by the autopilot, and per frame (median, p99)
  memory         peak resident (VmHWM) at the main menu and in race 1
then, with the automatic choice, every race with vehicle 1 (each track with its hazard)
and race 1 at 800 x 480, 1200 x 720 and 1920 x 1080.
CPU and memory come from /proc/<pid>; frames are counted by the game's --frame-log.

Usage: bench/live_window.py [--build DIR] [--quick] [--renderers auto,gpu,software]
                            [--display :N] [--races 1,6,8,9]
(--display: an X server already running instead of a fresh Xvfb; --races: only the
per-track table, for these races)
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
TARGETS = {
    "first": "< 80 ms", "ready": "< 150 ms", "menu_cpu": "< 8 %", "race_cpu": "< 20 %",
    "frame": "< 3 / 6 ms", "menu_mem": "< 45 MB", "race_mem": "< 70 MB",
}


def start_xvfb():
    for n in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return proc, f":{n}"
                if proc.poll() is not None:
                    break
                time.sleep(0.05)
            proc.kill()
    sys.exit("live_window: could not start Xvfb")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime of every thread


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def read_log(path):
    ready, frames = None, []
    with open(path) as f:
        for line in f:
            if line.startswith("# ready_ms"):
                ready = float(line.split()[2])
            elif not line.startswith("#"):
                _, end, cpu = line.split()
                frames.append((float(end), float(cpu)))
    return ready, frames


def race_args(race):
    """Vehicle 1 by the autopilot; race 4 with the boards that carry it over the river."""
    args = ["--race", str(race), "--car", "1", "--autopilot"]
    return args + (["--items", "5:1,12:10"] if int(race) == 4 else [])


def pct(values, p):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]


class Game:
    def __init__(self, exe, display, work):
        self.exe, self.display, self.work = exe, display, work

    def run(self, args, renderer, seconds=None, sample=None):
        """Runs the game; samples CPU between sample=(t0, t1) seconds after exec and the
        peak memory. Stops it with SIGTERM after `seconds` (None: waits for its own end).
        One save folder per renderer, kept between runs: a warm start finds its save."""
        docs = os.path.join(self.work, "docs-" + renderer)
        os.makedirs(docs, exist_ok=True)
        log = os.path.join(self.work, "frames.log")
        if os.path.exists(log):
            os.remove(log)
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("TARVIK_RENDERER", None)
        cmd = [self.exe, "--data-dir", docs, "--model", "iPhone", "--screen-height", "960", "--seed", "1",
               "--probe-url", "http://127.0.0.1:9/", "--banner-server", "http://127.0.0.1:9",
               "--renderer", renderer, "--frame-log", log] + args
        if "--window" not in args:
            cmd += ["--window", "960x640"]
        t0 = time.monotonic() * 1000.0
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        out = {"cpu": None, "threads": 0, "hwm_kb": 0}
        c0 = w0 = None
        try:
            while proc.poll() is None:
                now = time.monotonic() * 1000.0 - t0
                try:
                    out["hwm_kb"] = max(out["hwm_kb"], status(proc.pid, "VmHWM"))
                    if sample and c0 is None and now >= sample[0] * 1000:
                        c0, w0 = cpu_seconds(proc.pid), now
                    if sample and c0 is not None and out["cpu"] is None and now >= sample[1] * 1000:
                        out["cpu"] = (cpu_seconds(proc.pid) - c0) / ((now - w0) / 1000.0) * 100.0
                        out["window_ms"] = (w0, now)
                        out["threads"] = status(proc.pid, "Threads")
                except (FileNotFoundError, ProcessLookupError):
                    break
                if seconds is not None and now >= seconds * 1000:
                    proc.send_signal(signal.SIGTERM)
                    break
                time.sleep(0.02)
            proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
        err = proc.stderr.read().decode(errors="replace")
        if not os.path.exists(log):
            sys.exit(f"live_window: the game wrote no frame log ({' '.join(cmd)}):\n{err}")
        ready, frames = read_log(log)
        out["first_ms"] = frames[0][0] - t0 if frames else float("nan")
        out["ready_ms"] = ready - t0 if ready else float("nan")
        if "window_ms" in out:
            a, b = out["window_ms"]
            inside = [cpu for end, cpu in frames if a <= end - t0 <= b]
            out["frames"] = len(inside)
            out["frame_med"], out["frame_p99"] = pct(inside, 0.5), pct(inside, 0.99)
        out["stderr"] = err
        return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    ap.add_argument("--quick", action="store_true", help="fewer and shorter runs")
    ap.add_argument("--renderers", default="auto,gpu,software")
    ap.add_argument("--display", help="an X server already running (else a fresh Xvfb)")
    ap.add_argument("--races", help="only the per-track table, for these races (comma-separated)")
    opts = ap.parse_args()
    exe = os.path.abspath(os.path.join(opts.build, "tarvik"))
    if not os.access(exe, os.X_OK):
        sys.exit(f"live_window: no game at {exe} (build it first)")
    xvfb, display = (None, opts.display) if opts.display else start_xvfb()
    work = tempfile.mkdtemp(prefix="tarvik-live-")
    game = Game(exe, display, work)
    starts = 3 if opts.quick else 7
    menu_s = (2.0, 6.0) if opts.quick else (2.5, 10.5)
    try:
        if opts.races:
            print(f"every race asked for with vehicle 1 and its hazard, automatic renderer, 960 x 640 ({display})")
            print(f"{'race':>6}{'CPU':>10}{'frame med':>11}{'p99':>8}{'frames':>8}{'peak MB':>9}   targets < 20 %, < 3 / 6 ms")
            for race in opts.races.split(","):
                o = game.run(race_args(race), "auto", sample=(1.5, 9.5), seconds=9.7)
                cpu = f"{o['cpu']:.1f} %" if o["cpu"] is not None else "ended"
                print(f"{race:>6}{cpu:>10}{o.get('frame_med', float('nan')):>11.2f}{o.get('frame_p99', float('nan')):>8.2f}"
                      f"{o.get('frames', 0):>8}{o['hwm_kb'] / 1024:>9.1f}", flush=True)
            return
        print(f"Tarvik in a 960 x 640 window under Xvfb ({display}), iPhone layout; CPU in % of one core")
        rows = []
        for r in opts.renderers.split(","):
            firsts, readies = [], []
            for i in range(starts):
                o = game.run(["--frames", "2"], r)
                if i > 0:  # the first run warms the caches
                    firsts.append(o["first_ms"])
                    readies.append(o["ready_ms"])
            menu = game.run([], r, seconds=menu_s[1] + 0.3, sample=menu_s)
            race = game.run(["--race", "1", "--car", "1", "--autopilot"], r, sample=(1.5, 11.5))
            rows.append((r, statistics.median(firsts), statistics.median(readies), menu, race))
        print(f"{'figure':28}" + "".join(f"{r[0]:>16}" for r in rows) + f"{'target':>14}")
        def line(name, key, fmt):
            print(f"{name:28}" + "".join(f"{fmt(r):>16}" for r in rows) + f"{TARGETS[key]:>14}")
        line("first frame, warm (ms)", "first", lambda r: f"{r[1]:.0f}")
        line("menu ready (ms)", "ready", lambda r: f"{r[2]:.0f}")
        line("idle main menu CPU", "menu_cpu", lambda r: f"{r[3]['cpu']:.1f} % ({r[3]['threads']} thr)")
        line("race 1 CPU", "race_cpu", lambda r: f"{r[4]['cpu']:.1f} %")
        line("race frame CPU med / p99", "frame", lambda r: f"{r[4]['frame_med']:.2f} / {r[4]['frame_p99']:.2f}")
        line("memory at the menu, peak", "menu_mem", lambda r: f"{r[3]['hwm_kb'] / 1024:.1f} MB")
        line("memory in race 1, peak", "race_mem", lambda r: f"{r[4]['hwm_kb'] / 1024:.1f} MB")

        print("\nevery track with vehicle 1 and its hazard, automatic renderer, 960 x 640")
        print(f"{'race':>6}{'CPU':>10}{'frame med':>11}{'p99':>8}{'frames':>8}{'peak MB':>9}")
        for race in ([1, 6, 9] if opts.quick else range(1, 11)):
            o = game.run(race_args(race), "auto", sample=(1.5, 9.5))
            cpu = f"{o['cpu']:.1f} %" if o["cpu"] is not None else "ended"
            print(f"{race:>6}{cpu:>10}{o.get('frame_med', float('nan')):>11.2f}{o.get('frame_p99', float('nan')):>8.2f}"
                  f"{o.get('frames', 0):>8}{o['hwm_kb'] / 1024:>9.1f}")

        print("\nrace 1 at other window sizes, automatic renderer")
        print(f"{'window':>11}{'CPU':>10}{'frame med':>11}{'p99':>8}{'us/kpx':>8}")
        for w, h in ((800, 480), (960, 640), (1200, 720), (1920, 1080)):
            o = game.run(["--race", "1", "--car", "1", "--autopilot", "--window", f"{w}x{h}"], "auto",
                         sample=(1.5, 9.5))
            print(f"{w:>5} x {h:<4}{o['cpu']:>8.1f} %{o['frame_med']:>11.2f}{o['frame_p99']:>8.2f}"
                  f"{o['frame_med'] * 1000 / (w * h / 1000):>8.2f}")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
