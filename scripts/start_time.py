#!/usr/bin/env python3
"""How long a player waits for the game to start, in fresh processes: each run launches the built
game in a window (run it under xvfb-run for software GL), goes through the loader to the menu, is
clicked through the menu to the course and ends once the level's first frame is drawn (--until-scene).
A run counts the wall clock from just before the launch to the end of the menu's first drawn frame,
plus from the loader's arrival after the click on the course (the end of the frame of the click) to
the end of the level's first drawn frame; the loader's fixed 2 s wait (twice) is reported apart, and
the time the clicks spend in the menu is left out. Peak memory is the process' own peak resident
size (getrusage of the finished child).

  xvfb-run -a -s "-screen 0 1280x720x24" scripts/start_time.py [--runs N] [--game build/release/src/app/hornfield]

Every run starts from the same data folder: a player who has started the game once and answered the
privacy question, made once before the runs (not counted). Goal: at most 250 ms besides the waits and
at most 150 MiB. A game built before its log told a scene's arrival from its first drawn frame stamps
only the arrival: its figures stop a frame short at the menu and at the level, and say so.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LOADER_WAIT = 2.0  # seconds, each time the loader runs
MENU_CLICKS = [(3.0, "MenuStartButton"), (3.6, "PlayerMenuButton"), (4.2, "CourseMenuButton")]
FIRST_FRAME = re.compile(r'first frame of scene "([^"]+)" done at ([0-9.]+) s')
ARRIVAL = re.compile(r'scene "([^"]+)" loaded at ([0-9.]+) s')


def run_game(game, data, script, extra):
    with open(os.devnull, "wb") as quiet:
        launched = time.time()
        child = subprocess.Popen([game, "--data-dir", data, "--script", script, "--until-scene", "BuildLevel1",
                                  "--seconds", "30"] + extra, stdout=quiet, stderr=quiet)
        _, status, usage = os.wait4(child.pid, 0)
    return launched, os.waitstatus_to_exitcode(status), usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "src",
                                                       "app", "hornfield"))
    args = parser.parse_args()
    if not 1 <= args.runs <= 100:
        sys.exit("start_time: --runs is 1 to 100")
    work = tempfile.mkdtemp(prefix="hf-start-")
    try:
        base = os.path.join(work, "base")
        with open(os.path.join(work, "consent.script"), "w") as f:
            f.write('{"t":0.5,"click":"ConsentYesButton"}\n')
        subprocess.run([args.game, "--data-dir", base, "--script", os.path.join(work, "consent.script"),
                        "--seconds", "4"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        script = os.path.join(work, "menu.script")
        with open(script, "w") as f:
            for t, name in MENU_CLICKS:
                f.write('{"t":%.1f,"click":"%s"}\n' % (t, name))
        starts, peaks = [], []
        for i in range(args.runs):
            data = os.path.join(work, "run%d" % i)
            shutil.copytree(base, data)
            launched, code, peak = run_game(args.game, data, script, [])
            with open(os.path.join(data, "hornfield.log")) as log:
                lines = log.readlines()
            frames = [(m.group(1), float(m.group(2))) for m in map(FIRST_FRAME.search, lines) if m]
            arrivals = [(m.group(1), float(m.group(2))) for m in map(ARRIVAL.search, lines) if m]
            names = [n for n, _ in frames]
            if code != 0 or names[-4:] != ["Loader", "XPMenu", "Loader", "BuildLevel1"]:
                sys.exit("start_time: run %d did not reach the level through the loader (exit %d, scenes %s)"
                         % (i, code, names))
            menu, level = frames[-3][1], frames[-1][1]
            if arrivals:
                loader = [t for n, t in arrivals if n == "Loader"][-1]
            else:
                loader = frames[-2][1]
                if i == 0:
                    print("start_time: this build stamps a scene's arrival as its first frame: the figures stop a "
                          "frame short at the menu and at the level")
            work_s = (menu - launched - LOADER_WAIT) + (level - loader - LOADER_WAIT)
            starts.append(work_s * 1000.0)
            peaks.append(peak)
            print("run %d: launch to menu %.0f ms, loader to level %.0f ms, start %.0f ms besides 2 x %.0f s of "
                  "waiting, peak %.1f MiB" % (i, (menu - launched) * 1000, (level - loader) * 1000, work_s * 1000,
                                              LOADER_WAIT, peak))
        print("start: median %.0f ms (min %.0f, max %.0f) besides the loader's waits; peak memory median %.1f MiB"
              % (statistics.median(starts), min(starts), max(starts), statistics.median(peaks)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
