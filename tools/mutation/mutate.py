"""Plants one small fault at a time in the game's code and reports which the tests catch.

Every site of every game file (core/, playfield/, stages/, shell/) where a fault can go is
found and checked to compile behind a run-time switch (plant.py); the faults drawn for this
run are then compiled in together, each behind its switch, into one build of its own under
build/mutate, and a fault is chosen by starting a test with KORVANE_MUTANT=N. A traced run of
every test (each GoogleTest test, and the ctest tests that are not suites) records which
drawn faults' sites each one reaches, so a fault is tried only against the tests that run
its line: first the behaviour tests, then, if none failed, the recorded runs and the hash
checks, which are reported apart and never count as a catch.

  tools/mutate [--seed N] [--per-file N | --sample N] [--filter REGEX] [--jobs N]
               [--only-survivors RESULTS.json] [--out DIR]

  --per-file N   faults tried in each file (default 5), drawn with the seed
  --sample N     faults tried in all, drawn from every file alike, instead
  --filter RE    only files whose path (from the project's root) matches
  --only-survivors F  try again the faults that survived in an earlier results.json (after
                 new tests, say) and report that whole sample as it stands now; a fault
                 keeps its number while its file is unchanged. What the recorded runs told
                 of a fault the behaviour tests still miss is kept unless --recheck-runs.

Writes DIR/report.txt (tables by folder and file, then every survivor with the tests that
ran it) and DIR/results.json; DIR is build/mutate/report unless --out says. The build and
the site lists are kept and redone only where something changed.
"""

import argparse
import concurrent.futures as cf
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plant  # noqa: E402

GAME_FOLDERS = ("core", "playfield", "stages", "shell")
# One block of fault numbers per file, so a file's numbers do not move when another changes.
BLOCK = 8192
# The recorded runs, their hash lists and the golden final-state hashes: a fault they alone
# catch is reported apart.
RUNS_PATTERN = re.compile(r"^(replay_run_.*|replay_demo|replay_runs_data_set|RecordedRuns|ReplayCheck.*|"
                          r"ReplayDeterminismTest|CutLogTest|StandardDeterminismTest|.*/Stage[0-9]+ReplayTest)$")
LISTENER = r'''// Written by tools/mutate: the sites each test reached, one line a test.
#include <gtest/gtest.h>
#include <string>
#include "tools/mutation/mutant_switch.h"
namespace {
class MutantTraceListener : public testing::EmptyTestEventListener {
    // What start-up reached (tables built before main) every test of the process leans on.
    void OnTestProgramStart(const testing::UnitTest&) override { korvane_mutant::WriteTrace("startup"); }
    void OnTestEnd(const testing::TestInfo& t) override
    {
        korvane_mutant::WriteTrace((std::string("test ") + t.test_suite_name() + "." + t.name()).c_str());
    }
};
const bool kMutantTraceListener = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new MutantTraceListener);
    return true;
}();
}  // namespace
'''


def log(*a):
    print(*a, file=sys.stderr, flush=True)


def sha(data):
    return hashlib.sha1(data).hexdigest()


class Tree:
    def __init__(self, root, work, jobs):
        self.root = root
        self.work = work
        self.src = os.path.join(work, "src")
        self.bld = os.path.join(work, "build")
        self.jobs = jobs

    def game_files(self):
        files = []
        for folder in GAME_FOLDERS:
            for d, _, names in os.walk(os.path.join(self.root, folder)):
                for n in names:
                    if n.endswith(".cpp") and not (folder == "shell" and n == "main.cpp"):
                        files.append(os.path.relpath(os.path.join(d, n), self.root))
        return sorted(files)

    def lay_out(self):
        """The build's source tree: links to the project but for the game folders (copies,
        their .cpp files rewritten later) and tests/ (links, plus the trace listener)."""
        os.makedirs(self.src, exist_ok=True)
        for name in os.listdir(self.root):
            if name in ("build", ".git") or name in GAME_FOLDERS or name == "tests":
                continue
            link = os.path.join(self.src, name)
            if not os.path.islink(link):
                if os.path.exists(link):
                    shutil.rmtree(link) if os.path.isdir(link) else os.remove(link)
                os.symlink(os.path.join(self.root, name), link)
        for top in GAME_FOLDERS + ("tests",):
            for d, _, names in os.walk(os.path.join(self.root, top)):
                rel = os.path.relpath(d, self.root)
                os.makedirs(os.path.join(self.src, rel), exist_ok=True)
                for n in names:
                    source = os.path.join(d, n)
                    target = os.path.join(self.src, rel, n)
                    if top == "tests":
                        if not os.path.islink(target):
                            os.symlink(source, target)
                    elif not n.endswith(".cpp") or (top == "shell" and n == "main.cpp") or not os.path.exists(target):
                        # A game file is planted later; until then the build sees the original.
                        copy_if_changed(source, target)
        # A test file that has gone from the project goes from the copy too.
        for d, _, names in os.walk(os.path.join(self.src, "tests")):
            for n in names:
                p = os.path.join(d, n)
                if os.path.islink(p) and not os.path.exists(p):
                    os.remove(p)
        write_if_changed(os.path.join(self.src, "tests", "zz_mutant_trace_listener.cpp"), LISTENER.encode())

    def configure(self):
        switch = os.path.join(self.src, "tools", "mutation", "mutant_switch.h")
        cmd = ["cmake", "-GNinja", "-S", self.src, "-B", self.bld, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
               "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g0 -DNDEBUG -w -include " + switch,
               "-DKORVANE_BENCHMARKS=OFF", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"]
        if shutil.which("ccache"):
            cmd.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)

    def compile_args(self):
        with open(os.path.join(self.bld, "compile_commands.json")) as f:
            entries = json.load(f)
        return {os.path.realpath(e["file"]): e for e in entries}

    def build(self):
        """Builds; returns (ok, what the compiler said)."""
        run = subprocess.run(["cmake", "--build", self.bld, "-j", str(self.jobs)], capture_output=True, text=True)
        return run.returncode == 0, run.stdout + run.stderr


def copy_if_changed(source, target):
    with open(source, "rb") as f:
        write_if_changed(target, f.read())


def write_if_changed(path, data):
    """Leaves a file that already holds this alone, so the build does not redo it."""
    if os.path.exists(path) and not os.path.islink(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    elif os.path.islink(path):
        os.remove(path)
    with open(path, "wb") as f:
        f.write(data)


def clang_args(entry):
    """libclang's arguments from a compile command: its defines, include folders and
    language, with clang's own headers."""
    parts = entry["command"].split()
    out = ["-x", "c++", "-resource-dir", "/usr/lib/llvm-14/lib/clang/14.0.6"]
    for i, p in enumerate(parts):
        if p.startswith(("-I", "-D", "-std=")):
            out.append(p)
        elif p == "-isystem" and i + 1 < len(parts):
            out += [p, parts[i + 1]]
    return out


def syntax_check_command(entry):
    parts = entry["command"].split()
    out, skip = [], 0
    for p in parts:
        if skip:
            skip -= 1
            continue
        if p in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
            continue
        if p in ("-c", "-MD", "-MMD"):
            continue
        out.append(p)
    return out + ["-fsyntax-only"]


def plant_file(args):
    """Finds the faults of one file, writes it with them all compiled in, and takes out those
    the compiler refuses. Returns (file, faults, refused)."""
    rel, root, src, entry, first_id, planter_sha = args
    source = os.path.join(root, rel)
    target = os.path.join(src, rel)
    with open(source, "rb") as f:
        original = f.read()
    cache = target + ".faults.json"
    key = sha(original + planter_sha.encode() + json.dumps(entry["command"]).encode())
    if os.path.exists(cache) and os.path.exists(target):
        with open(cache) as f:
            kept = json.load(f)
        if kept.get("key") == key and kept.get("first") == first_id:
            return rel, kept["faults"], kept["refused"]
    planter = plant.FilePlanter(source, clang_args(entry)).find()
    end = planter.number(first_id)
    if end - first_id > BLOCK:
        raise RuntimeError("%s: %d faults, more than a block of %d" % (rel, end - first_id, BLOCK))
    faults = [{"id": f.id, "file": rel, "line": f.line, "kind": f.kind, "desc": f.desc} for f in planter.faults()]
    refused = set()
    command = syntax_check_command(entry)
    for attempt in range(20):
        with open(target + ".tmp", "wb") as f:
            f.write(planter.render().encode())
        os.replace(target + ".tmp", target)
        run = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
        if run.returncode == 0:
            break
        lines, knock_on = set(), set()
        name = re.escape(os.path.realpath(target))
        for m in re.finditer(r"^(?:%s|%s):(\d+):\d+:\s+(error|note|required from)(.*)$" % (name, re.escape(target)),
                             run.stderr, re.M):
            # Too many initializers follows from an array's size the compiler refused
            # elsewhere: that size is what goes.
            (knock_on if "too many initializers" in m.group(3) else lines).add(int(m.group(1)))
        lines = lines or knock_on
        gone = planter.drop_lines(lines) if lines else []
        if not gone:
            # Nothing to take out where the compiler points: plant nothing in this file.
            gone = planter.drop_lines(set(range(1, original.count(b"\n") + 2)))
        refused.update(f.id for f in gone)
    else:
        planter.drop_lines(set(range(1, original.count(b"\n") + 2)))
        refused.update(f["id"] for f in faults)
        with open(target, "wb") as f:
            f.write(planter.render().encode())
    refused = sorted(refused)
    with open(cache, "w") as f:
        json.dump({"key": key, "first": first_id, "faults": faults, "refused": refused}, f)
    return rel, faults, refused


def render_chosen(args):
    """Writes one file with just the chosen faults compiled in (the original when none is)."""
    rel, root, src, entry, first_id, ids = args
    source = os.path.join(root, rel)
    target = os.path.join(src, rel)
    if not ids:
        copy_if_changed(source, target)
        return rel
    planter = plant.FilePlanter(source, clang_args(entry)).find()
    planter.number(first_id)
    planter.keep_only(set(ids))
    write_if_changed(target, planter.render().encode())
    return rel


def plant_all(tree, files, jobs):
    entries = tree.compile_args()
    with open(os.path.join(tree.root, "tools", "mutation", "plant.py"), "rb") as f:
        planter_sha = sha(f.read())
    work = []
    for i, rel in enumerate(files):
        entry = entries.get(os.path.realpath(os.path.join(tree.src, rel)))
        if entry is None:
            raise RuntimeError("no compile command for " + rel)
        work.append((rel, tree.root, tree.src, entry, (i + 1) * BLOCK, planter_sha))
    faults, refused = [], set()
    with cf.ProcessPoolExecutor(jobs) as pool:
        for rel, fs, ref in pool.map(plant_file, work):
            faults.extend(fs)
            refused.update(ref)
    for f in faults:
        f["built"] = f["id"] not in refused
    return faults, work


def refused_in_build(output, src, bld, work, chosen):
    """The chosen faults the compiler refused in the sample's own build: each file's error
    lines taken back to the faults planted there (a site that compiled beside its neighbours
    switched in can fail alone, or with another of the sample). A file that fails where no
    chosen fault can be named loses all its chosen faults."""
    lines_of = {}
    for m in re.finditer(r"^(\S+?\.cpp):(\d+):\d+:\s+(error|note|required from)", output, re.M):
        # The compiler names a file relative to the build folder when ccache's base folder
        # rewrote its path.
        path = os.path.realpath(os.path.join(bld, m.group(1)))
        lines_of.setdefault(path, set()).add(int(m.group(2)))
    by_file = {}
    for f in chosen:
        by_file.setdefault(f["file"], []).append(f["id"])
    entries = {rel: (root, entry, first) for (rel, root, _, entry, first, _) in work}
    refused = set()
    for rel, ids in by_file.items():
        lines = lines_of.get(os.path.realpath(os.path.join(src, rel)))
        if not lines:
            continue
        root, entry, first = entries[rel]
        planter = plant.FilePlanter(os.path.join(root, rel), clang_args(entry)).find()
        planter.number(first)
        planter.keep_only(set(ids))
        gone = {f.id for f in planter.drop_lines(lines)} & set(ids)
        refused |= gone or set(ids)
    return refused


def build_chosen(tree, work, chosen, jobs):
    """Compiles the chosen faults in; those the compiler refuses together are taken out and
    the rest built again. Returns the faults that are in the build."""
    chosen = list(chosen)
    for attempt in range(50):
        by_file = {}
        for f in chosen:
            by_file.setdefault(f["file"], []).append(f["id"])
        todo = [(rel, root, src, entry, first, by_file.get(rel, [])) for (rel, root, src, entry, first, _) in work]
        with cf.ProcessPoolExecutor(jobs) as pool:
            list(pool.map(render_chosen, todo))
        ok, said = tree.build()
        if ok:
            return chosen
        refused = refused_in_build(said, tree.src, tree.bld, work, chosen)
        if not refused:
            log(said[-6000:])
            raise RuntimeError("the build fails where no chosen fault is planted")
        for f in chosen:
            if f["id"] in refused:
                f["built"] = False
                f["refused_in_sample"] = True
                log("  not built in the sample: %s:%d [%d] %s" % (f["file"], f["line"], f["id"], f["desc"]))
        chosen = [f for f in chosen if f["id"] not in refused]
    raise RuntimeError("the sample would not build")


# --- tests and their trace ---------------------------------------------------------------

class Units:
    """What can be run: every GoogleTest test of the test program on its own, and every ctest
    test that is not a suite (the recorded runs, the demo, the soak), as ctest runs them."""

    def __init__(self, bld):
        self.bld = bld
        shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=bld, capture_output=True, text=True, check=True)
        self.ctest = {}
        for t in json.loads(shown.stdout)["tests"]:
            props = {p["name"]: p["value"] for p in t.get("properties", [])}
            self.ctest[t["name"]] = {"command": t.get("command", []), "env": props.get("ENVIRONMENT", []),
                                     "cwd": props.get("WORKING_DIRECTORY", bld),
                                     "labels": props.get("LABELS", [])}
        self.tests_bin = os.path.join(bld, "korvane_tests")
        listing = subprocess.run([self.tests_bin, "--gtest_list_tests"], capture_output=True, text=True, check=True,
                                 cwd=bld, env=headless_env()).stdout
        self.gtests, suite = [], None
        for line in listing.splitlines():
            if not line.strip():
                continue
            if not line.startswith(" "):
                suite = line.split()[0]
            else:
                self.gtests.append(suite + line.split()[0])

    def others(self):
        """The ctest tests that are not suites and run headless."""
        return [n for n, t in self.ctest.items() if "suite" not in t["labels"] and not n.endswith("_xvfb")
                and n != "replay_runs_data_set" and t["command"]]


def headless_env(extra=None):
    env = dict(os.environ)
    env.update({"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    env.pop("KORVANE_MUTANT", None)
    env.pop("KORVANE_MUTANT_TRACE", None)
    if extra:
        env.update(extra)
    return env


def is_runs(unit):
    name = unit.split(".")[0] if not unit.startswith("ctest:") else unit[6:]
    return bool(RUNS_PATTERN.match(name))


def run_process(cmd, cwd, env, timeout):
    """Runs a command in a process group of its own; returns (status, seconds, output). A
    command past its time is killed with everything it started and reads as status -9."""
    start = time.time()
    with tempfile.TemporaryFile() as out:
        p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            status = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            status = -9
        out.seek(0)
        text = out.read().decode("utf-8", "replace")
    return status, time.time() - start, text


def read_traces(folder):
    """The sites each test reached (start-up's counted for every test of its process), and
    the sites reached outside any test. A site its process ran only once (a function's static
    table, built by the first test that calls it) counts for every later test of the process
    too: they read what it built."""
    per_test, rest, startup = {}, set(), set()
    for n in os.listdir(folder):
        in_order, once = [], set()
        with open(os.path.join(folder, n)) as f:
            for line in f:
                parts = line.split()
                k = len(parts)
                while k > 0 and parts[k - 1].isdigit():
                    k -= 1
                ids = set(map(int, parts[k:]))
                if parts and parts[0] == "test" and k >= 2:
                    name = " ".join(parts[1:k])
                    in_order.append(name)
                    per_test.setdefault(name, set()).update(ids)
                elif parts and parts[0] == "startup":
                    startup.update(ids)
                elif parts and parts[0] == "once":
                    once = ids
                else:
                    rest.update(ids)
        built = set()
        for name in in_order:
            per_test[name] |= built
            built |= per_test[name] & once
    return per_test, rest, startup


def trace(units, jobs, work):
    """Runs every unit once, traced, unmutated: the sites each reaches, its time, and whether
    it passes as it is."""
    os.makedirs(work, exist_ok=True)
    setup = units.ctest.get("replay_runs_data_set")
    if setup:
        subprocess.run(setup["command"], cwd=setup["cwd"], check=True, stdout=subprocess.DEVNULL,
                       env=headless_env())
    suites = {}
    for t in units.gtests:
        suites.setdefault(t.split(".")[0], []).append(t)
    jobs_list = [("suite", s) for s in suites] + [("ctest", n) for n in units.others()]
    result = {}

    def one(job):
        kind, name = job
        folder = tempfile.mkdtemp(dir=work)
        env = headless_env({"KORVANE_MUTANT_TRACE": folder})
        if kind == "suite":
            jsonf = os.path.join(folder, "gtest.json")
            status, secs, _ = run_process([units.tests_bin, "--gtest_filter=%s.*" % name,
                                           "--gtest_output=json:" + jsonf], units.bld, env, 3600)
            per_test, rest, startup = read_traces(folder)
            times, ok = {}, {}
            if os.path.exists(jsonf):
                with open(jsonf) as f:
                    report = json.load(f)
                for s in report.get("testsuites", []):
                    for t in s.get("testsuite", []):
                        full = s["name"] + "." + t["name"]
                        times[full] = float(t.get("time", "0s").rstrip("s"))
                        ok[full] = not t.get("failures") and t.get("result", "COMPLETED") == "COMPLETED"
            out = {}
            for t in suites[name]:
                out[t] = {"ids": sorted(per_test.get(t, set()) | startup), "time": times.get(t, secs),
                          "ok": ok.get(t, status == 0)}
        else:
            c = units.ctest[name]
            env.update(dict(e.split("=", 1) for e in c["env"]))
            status, secs, _ = run_process(c["command"], c["cwd"], env, 3600)
            per_test, rest, startup = read_traces(folder)
            rest |= startup
            for ids in per_test.values():
                rest |= ids
            out = {"ctest:" + name: {"ids": sorted(rest), "time": secs, "ok": status == 0}}
        shutil.rmtree(folder, ignore_errors=True)
        return out

    done = 0
    with cf.ThreadPoolExecutor(jobs) as pool:
        for out in pool.map(one, jobs_list):
            result.update(out)
            done += 1
            if done % 25 == 0:
                log("  traced %d of %d" % (done, len(jobs_list)))
    return result


# --- trying faults -----------------------------------------------------------------------

def gtest_filter(tests, all_tests_by_suite):
    by_suite = {}
    for t in tests:
        by_suite.setdefault(t.split(".")[0], []).append(t)
    parts = []
    for s, ts in sorted(by_suite.items()):
        parts += [s + ".*"] if len(ts) == len(all_tests_by_suite[s]) else ts
    return ":".join(parts)


def failed_tests(output):
    return sorted(set(re.findall(r"^\[  FAILED  \] ([^ \n,]+\.[^ \n,]+)", output, re.M)))


class Trial:
    def __init__(self, units, traced, jobs, earlier=None, recheck_runs=False):
        self.earlier = earlier or {}
        self.recheck_runs = recheck_runs
        self.units = units
        self.traced = traced
        self.jobs = jobs
        self.by_suite = {}
        for t in units.gtests:
            self.by_suite.setdefault(t.split(".")[0], []).append(t)
        self.reach = {}
        for unit, info in traced.items():
            if not info["ok"]:
                continue
            for i in info["ids"]:
                self.reach.setdefault(i, []).append(unit)

    def run_units(self, fault_id, units):
        """Runs these units with the fault on; returns (caught, names of what failed)."""
        if not units:
            return False, []
        env = headless_env({"KORVANE_MUTANT": str(fault_id)})
        gtests = [u for u in units if not u.startswith("ctest:")]
        # The tests that reach the fewest sites are the ones written for this code, and most
        # faults fall to them: they go first, in a process of their own, and the broad ones
        # (whole stages, soaks) only if none failed.
        gtests.sort(key=lambda u: (len(self.traced[u]["ids"]), u))
        batches, batch, spent = [], [], 0.0
        for u in gtests:
            batch.append(u)
            spent += self.traced[u]["time"]
            if spent > (2.0 if not batches else 1e9) and len(batches) < 1:
                batches.append(batch)
                batch, spent = [], 0.0
        if batch:
            batches.append(batch)
        for batch in batches:
            budget = 20 + 4 * sum(self.traced[u]["time"] for u in batch)
            status, _, out = run_process([self.units.tests_bin, "--gtest_fail_fast", "--gtest_brief=1",
                                          "--gtest_filter=" + gtest_filter(batch, self.by_suite)],
                                         self.units.bld, env, budget)
            if status != 0:
                names = failed_tests(out)
                if status == -9:
                    names = names or ["(timed out)"]
                elif not names:
                    names = ["(exit status %d)" % status]
                return True, names
        for u in sorted(units, key=lambda u: self.traced[u]["time"]):
            if not u.startswith("ctest:"):
                continue
            c = self.units.ctest[u[6:]]
            e = dict(env)
            e.update(dict(x.split("=", 1) for x in c["env"]))
            e["KORVANE_MUTANT"] = str(fault_id)
            status, _, _ = run_process(c["command"], c["cwd"], e, 30 + 4 * self.traced[u]["time"])
            if status != 0:
                return True, [u[6:] + ("(timed out)" if status == -9 else "")]
        return False, []

    def run(self, fault):
        began = time.time()
        r = self._run(fault)
        r["seconds"] = round(time.time() - began, 2)
        return r

    def _run(self, fault):
        units = self.reach.get(fault["id"], [])
        behaviour = [u for u in units if not is_runs(u)]
        runs = [u for u in units if is_runs(u)]
        r = dict(fault)
        r["behaviour_tests"] = len(behaviour)
        r["runs_tests"] = len(runs)
        if not units:
            r["outcome"] = "unreached"
            r["ran"] = []
            return r
        caught, names = self.run_units(fault["id"], behaviour)
        if caught:
            r["outcome"], r["caught_by"] = "caught", names
            return r
        earlier = self.earlier.get(fault["id"])
        if earlier and earlier["outcome"] in ("runs-only", "survived") and not self.recheck_runs:
            # The runs have not changed since the earlier try: what they told then stands.
            r["outcome"], r["runs_from"] = earlier["outcome"], "earlier"
            if "caught_by" in earlier:
                r["caught_by"] = earlier["caught_by"]
            r["ran"] = sorted(behaviour)[:12] + (["... %d more" % (len(behaviour) - 12)] if len(behaviour) > 12 else [])
            return r
        # The runs are long and only reported: one at a time, shortest first, until one
        # tells the fault apart.
        caught, names = False, []
        for u in sorted(runs, key=lambda u: self.traced[u]["time"]):
            caught, names = self.run_units(fault["id"], [u])
            if caught:
                break
        if caught:
            r["outcome"], r["caught_by"] = "runs-only", names
        else:
            r["outcome"] = "survived"
        r["ran"] = sorted(behaviour)[:12] + (["... %d more" % (len(behaviour) - 12)] if len(behaviour) > 12 else [])
        return r


# --- choosing and reporting ----------------------------------------------------------------

def choose(faults, args):
    rng = random.Random(args.seed)
    pool = [f for f in faults if re.search(args.filter, f["file"])]
    built = [f for f in pool if f["built"]]
    if args.only_survivors:
        with open(args.only_survivors) as fh:
            before = json.load(fh)
        # A fault keeps its number while its file is unchanged; one whose place or change
        # differs now is not the same fault.
        wanted = {(r["id"], r["file"], r["line"], r["desc"]) for r in before["results"]
                  if r["outcome"] in ("survived", "runs-only", "unreached")}
        return [f for f in built if (f["id"], f["file"], f["line"], f["desc"]) in wanted], pool
    if args.sample:
        return rng.sample(built, min(args.sample, len(built))), pool
    by_file = {}
    for f in built:
        by_file.setdefault(f["file"], []).append(f)
    chosen = []
    for rel in sorted(by_file):
        fs = by_file[rel]
        chosen += rng.sample(fs, min(args.per_file, len(fs)))
    return chosen, pool


def folder_of(rel):
    parts = rel.split("/")
    return "/".join(parts[:2]) if parts[0] == "stages" and len(parts) > 2 else parts[0]


def report(results, pool, elapsed, jobs, out):
    lines = []
    cols = ("planted", "caught", "runs only", "survived", "unreached", "not built")

    refused = {}
    for f in pool:
        if not f["built"]:
            refused[f["file"]] = refused.get(f["file"], 0) + 1

    def tally(rows, files):
        t = dict.fromkeys(cols, 0)
        t["not built"] = sum(refused.get(f, 0) for f in files)
        for r in rows:
            t["planted"] += 1
            t[{"caught": "caught", "runs-only": "runs only", "survived": "survived",
               "unreached": "unreached"}[r["outcome"]]] += 1
        return t

    def table(title, groups):
        lines.append(title)
        lines.append("%-44s" % "" + "".join("%11s" % c for c in cols))
        for name, rows, files in groups:
            t = tally(rows, files)
            lines.append("%-44s" % name + "".join("%11d" % t[c] for c in cols))
        lines.append("")

    by_folder, by_file = {}, {}
    for f in pool:
        by_folder.setdefault(folder_of(f["file"]), [])
        by_file.setdefault(f["file"], [])
    for r in results:
        by_folder[folder_of(r["file"])].append(r)
        by_file[r["file"]].append(r)
    files_of = {}
    for rel in by_file:
        files_of.setdefault(folder_of(rel), set()).add(rel)
    table("By folder (not built: the sites of those files the compiler would not take switched)",
          [(k, v, files_of[k]) for k, v in sorted(by_folder.items())] + [("all", results, set(by_file))])
    built = len(results)
    lines.append("%d faults tried in %.0f s on %d jobs: %.0f an hour; %d sites could be planted, %d could not "
                 "be switched in" % (built, elapsed, jobs, built * 3600 / max(elapsed, 1),
                                     sum(1 for f in pool if f["built"]), sum(1 for f in pool if not f["built"])))
    lines.append("")
    table("By file", [(k, v, {k}) for k, v in sorted(by_file.items())])
    for outcome, title in (("survived", "Survived (no test failed)"),
                           ("runs-only", "Caught only by the recorded runs or hash checks"),
                           ("unreached", "Run by no test")):
        rows = [r for r in results if r["outcome"] == outcome]
        if not rows:
            continue
        lines.append(title)
        for r in sorted(rows, key=lambda r: (r["file"], r["line"], r["id"])):
            extra = ""
            if outcome == "runs-only":
                extra = "  by " + ", ".join(r["caught_by"])
            elif outcome == "survived":
                extra = "  ran %d behaviour, %d runs: %s" % (r["behaviour_tests"], r["runs_tests"], ", ".join(r["ran"]))
            lines.append("  %s:%d  [%d] %s: %s%s" % (r["file"], r["line"], r["id"], r["kind"], r["desc"], extra))
        lines.append("")
    refused_here = [f for f in pool if f.get("refused_in_sample")]
    if refused_here:
        lines.append("Not built: refused by the compiler in this sample's build, taken out before the trial")
        for f in sorted(refused_here, key=lambda f: (f["file"], f["line"], f["id"])):
            lines.append("  %s:%d  [%d] %s: %s" % (f["file"], f["line"], f["id"], f["kind"], f["desc"]))
        lines.append("")
    text = "\n".join(lines)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "report.txt"), "w") as f:
        f.write(text)
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump({"elapsed": elapsed, "jobs": jobs, "results": results}, f, indent=0)
    print(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--per-file", type=int, default=5)
    ap.add_argument("--sample", type=int, default=0)
    ap.add_argument("--filter", default=".")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--only-survivors")
    ap.add_argument("--recheck-runs", action="store_true")
    ap.add_argument("--out")
    args = ap.parse_args()
    root = os.path.realpath(args.root)
    work = os.path.join(root, "build", "mutate")
    out = args.out or os.path.join(work, "report")
    tree = Tree(root, work, args.jobs)
    files = tree.game_files()
    began = time.time()
    log("laying out %s" % tree.src)
    tree.lay_out()
    tree.configure()
    log("finding the faults of %d files" % len(files))
    faults, work_list = plant_all(tree, files, args.jobs)
    with open(os.path.join(work, "faults.json"), "w") as f:
        json.dump(faults, f)
    log("%d sites can be switched in, %d cannot" % (sum(f["built"] for f in faults),
                                                     sum(not f["built"] for f in faults)))
    chosen, pool = choose(faults, args)
    # Only the faults to be tried are compiled in: a switch costs a little at every pass, and
    # thousands of them would slow every test several times over.
    log("building with the %d faults to try" % len(chosen))
    chosen = build_chosen(tree, work_list, chosen, args.jobs)
    units = Units(tree.bld)
    stamp = os.path.join(work, "trace.json")
    binaries = [units.tests_bin] + [os.path.join(tree.bld, b) for b in ("replay_check", "korvane_soak")]
    key = sha("".join("%s:%s" % (b, os.path.getmtime(b)) for b in binaries if os.path.exists(b)).encode())
    traced = None
    if os.path.exists(stamp):
        with open(stamp) as f:
            kept = json.load(f)
        if kept.get("key") == key:
            traced = kept["units"]
    if traced is None:
        log("tracing %d tests and %d other ctest tests" % (len(units.gtests), len(units.others())))
        traced = trace(units, args.jobs, os.path.join(work, "trace"))
        with open(stamp, "w") as f:
            json.dump({"key": key, "units": traced}, f)
        failing = sorted(u for u, i in traced.items() if not i["ok"])
        if failing:
            log("these fail without a fault and are left out: " + ", ".join(failing))
    earlier = {}
    if args.only_survivors:
        with open(args.only_survivors) as f:
            earlier = {r["id"]: r for r in json.load(f)["results"]}
    trial = Trial(units, traced, args.jobs, earlier, args.recheck_runs)
    log("trying %d faults" % len(chosen))
    start = time.time()
    results = []
    # In a drawn order, so that what is known part way through is spread over every file.
    todo = list(chosen)
    random.Random(args.seed).shuffle(todo)
    with cf.ThreadPoolExecutor(args.jobs) as pool_exec:
        futures = [pool_exec.submit(trial.run, f) for f in todo]
        for i, done in enumerate(cf.as_completed(futures)):
            results.append(done.result())
            if (i + 1) % 50 == 0:
                log("  %d of %d tried (%.0f s)" % (i + 1, len(todo), time.time() - start))
                # What is known so far, for a look while the rest runs.
                with open(os.path.join(work, "partial.json"), "w") as f:
                    json.dump({"results": results}, f)
    elapsed = time.time() - start
    if args.only_survivors:
        # The whole earlier sample as it stands now: its catches, and the survivors tried again.
        log("%d survivors tried again in %.0f s" % (len(results), elapsed))
        again = {r["id"] for r in results}
        with open(args.only_survivors) as f:
            before = json.load(f)
        results = [r for r in before["results"] if r["id"] not in again] + results
        elapsed, jobs = before.get("elapsed", elapsed), before.get("jobs", args.jobs)
        pool = faults
    else:
        jobs = args.jobs
    report(results, pool, elapsed, jobs, out)
    log("all in %.0f s" % (time.time() - began))


if __name__ == "__main__":
    main()
