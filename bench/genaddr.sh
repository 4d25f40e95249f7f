# Sourced by the benchmark scripts: sets $genaddr to the address generator, which lives
# in the shared folder beside the project (or beside its worktrees), or stops the script.
genaddr=${VELTRO_GENADDR:-}
for candidate in "$here/../../shared/tools/genaddr.py" "$here/../../../shared/tools/genaddr.py"; do
    if [ -z "$genaddr" ] && [ -f "$candidate" ]; then genaddr=$candidate; fi
done
[ -n "$genaddr" ] || { echo "!! genaddr.py not found (set VELTRO_GENADDR)" >&2; exit 1; }
