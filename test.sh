#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole test suite on SQLite, then
# runs it again on a throwaway PostgreSQL 15 server started on 127.0.0.1 in a
# temporary folder (removed again on every exit path). Before the last line it
# prints each phase's wall time ("Times: install …, build …, SQLite …,
# PostgreSQL …"). The last line of output is "P passed, F failed", summed over
# both runs; the exit status is 0 only when
# both runs ran and nothing failed.
#
# The server offers TLS with a certificate for 127.0.0.1 signed by a throwaway
# authority; the suite's own connections do without it (sslmode=disable), and
# the tests of server verification find the authority, and one that did not
# sign the server, in the folder TRUCK_TEST_PG_TLS names.
#
# TRUCK_TEST_ONLY_PG_SMOKE=1 ./test.sh   skips the build and the suite: it only
# starts the throwaway server, runs "select 1" on it and stops it again.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
source scripts/common.sh

PG_BIN=/usr/lib/postgresql/15/bin
PG_FIRST_PORT=55432
PG_DB=trucktest

pg_dir=""        # temporary folder: cluster in data/, socket, server log
pg_port=""
pg_started=0
pool_env=()      # the pooler's address and slot folder, for the suite
work_dir=""      # captured ctest output
passed=0
failed=0

is_root() { [[ "$(id -u)" -eq 0 ]]; }

# Runs a server tool as the cluster's owner: initdb refuses root, so as root the
# tools run as the postgres user (from inside the cluster folder, which that
# user can always enter).
pg_as_owner() {
  if is_root; then
    (cd "$pg_dir" && runuser -u postgres -- "$@")
  else
    (cd "$pg_dir" && "$@")
  fi
}

# True when something already listens on 127.0.0.1:$1.
port_in_use() {
  if command -v ss >/dev/null 2>&1 && ss -Hltn "sport = :$1" 2>/dev/null | grep -q .; then
    return 0
  fi
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A certificate authority (ca.pem), the server's certificate for 127.0.0.1
# signed by it, and another authority (other-ca.pem), in $pg_dir/tls.
pg_tls() {
  local tls="$pg_dir/tls"
  mkdir "$tls" || return 1
  {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=truck test CA" \
      -keyout "$tls/ca.key" -out "$tls/ca.pem" &&
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=truck other CA" \
      -keyout "$tls/other-ca.key" -out "$tls/other-ca.pem" &&
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
      -keyout "$tls/server.key" -out "$tls/server.csr" &&
    printf 'subjectAltName=IP:127.0.0.1\n' >"$tls/server.ext" &&
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
      -CAcreateserial -days 2 -extfile "$tls/server.ext" -out "$tls/server.crt"
  } >"$pg_dir/tls.log" 2>&1 || { echo "Making the test certificates failed:" >&2; cat "$pg_dir/tls.log" >&2; return 1; }
  chmod 755 "$tls" && chmod 600 "$tls/server.key" || return 1
  if is_root; then
    chown postgres:postgres "$tls/server.key" || return 1
  fi
}

pg_start() {
  pg_dir="$(mktemp -d /tmp/truck-pg.XXXXXX)" || return 1
  chmod 700 "$pg_dir" || return 1
  pg_tls || return 1
  if is_root; then
    chown postgres:postgres "$pg_dir" || return 1
  fi

  if ! pg_as_owner "$PG_BIN/initdb" -D "$pg_dir/data" -U postgres --auth=trust \
      --encoding=UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1; then
    echo "initdb failed:" >&2
    cat "$pg_dir/initdb.log" >&2
    return 1
  fi

  # A throwaway cluster: nothing in it has to survive a crash (no fsync, no
  # full page images after the checkpoints each database copy makes, commits
  # not awaited), and each database lives for one test (no autovacuum, whose
  # every worker is one more server process).
  local port=$PG_FIRST_PORT attempt
  for attempt in 1 2 3 4 5; do
    while port_in_use "$port"; do
      port=$((port + 1))
    done
    pg_started=1
    if pg_as_owner "$PG_BIN/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/log" \
        -o "-p $port -k $pg_dir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c synchronous_commit=off -c autovacuum=off -c max_connections=200 -c ssl=on -c ssl_cert_file=$pg_dir/tls/server.crt -c ssl_key_file=$pg_dir/tls/server.key" \
        -w start >/dev/null; then
      pg_port=$port
      break
    fi
    echo "PostgreSQL did not start on port $port (attempt $attempt)." >&2
    port=$((port + 1))
  done
  if [[ -z "$pg_port" ]]; then
    echo "Giving up on PostgreSQL; server log:" >&2
    cat "$pg_dir/log" >&2 || true
    return 1
  fi

  if ! "$PG_BIN/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres "$PG_DB"; then
    echo "createdb $PG_DB failed." >&2
    return 1
  fi
  echo "PostgreSQL 15 running on 127.0.0.1:$pg_port in $pg_dir (database $PG_DB)."
}

# A session pooler in front of the throwaway server, for the suite's migrated
# databases: on a busy machine a new server process costs a test about as much
# as copying the template, and through the pooler a test reuses one of a few
# copies (emptied as it is claimed) and the server processes already serving
# it. Without pgbouncer the suite copies the template for every test.
pool_start() {
  # Debian puts it in /usr/sbin, which a user's PATH may lack.
  local pgbouncer
  pgbouncer="$(command -v pgbouncer || echo /usr/sbin/pgbouncer)"
  [[ -x "$pgbouncer" ]] || { echo "pgbouncer not found; each test copies the template."; return 0; }
  local port=$((pg_port + 1)) i
  while port_in_use "$port"; do
    port=$((port + 1))
  done
  mkdir -p "$pg_dir/pool" && chmod 777 "$pg_dir/pool" || return 1
  printf '"postgres" ""\n' >"$pg_dir/pgbouncer.users" || return 1
  {
    echo "[databases]"
    echo "* = host=$pg_dir port=$pg_port"
    echo "[pgbouncer]"
    echo "listen_addr = 127.0.0.1"
    echo "listen_port = $port"
    echo "unix_socket_dir ="
    echo "auth_type = trust"
    echo "auth_file = $pg_dir/pgbouncer.users"
    echo "pool_mode = session"
    echo "server_reset_query = DISCARD ALL"
    echo "max_client_conn = 500"
    echo "default_pool_size = 50"
    echo "server_idle_timeout = 60"
    echo "ignore_startup_parameters = extra_float_digits,options"
    echo "logfile = $pg_dir/pgbouncer.log"
    echo "pidfile = $pg_dir/pgbouncer.pid"
  } >"$pg_dir/pgbouncer.ini" || return 1
  if is_root; then
    chown postgres:postgres "$pg_dir/pgbouncer.ini" "$pg_dir/pgbouncer.users" || return 1
  fi
  if ! pg_as_owner "$pgbouncer" -d "$pg_dir/pgbouncer.ini" >/dev/null 2>&1; then
    echo "pgbouncer did not start; each test copies the template."
    return 0
  fi
  for i in $(seq 50); do
    port_in_use "$port" && break
    sleep 0.1
  done
  pool_env=(TRUCK_TEST_PG_POOL="host=127.0.0.1 port=$port user=postgres sslmode=disable"
            TRUCK_TEST_PG_POOL_DIR="$pg_dir/pool")
  echo "pgbouncer on 127.0.0.1:$port in front of it."
}

pg_stop() {
  if [[ -n "$pg_dir" && -f "$pg_dir/pgbouncer.pid" ]]; then
    kill "$(cat "$pg_dir/pgbouncer.pid")" 2>/dev/null || true
  fi
  if [[ "$pg_started" -eq 1 && -n "$pg_dir" ]]; then
    pg_as_owner "$PG_BIN/pg_ctl" -D "$pg_dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  pg_started=0
  if [[ -n "$pg_dir" ]]; then
    rm -rf "$pg_dir"
    pg_dir=""
  fi
}

# shellcheck disable=SC2317  # called from the EXIT trap
cleanup() {
  pg_stop
  if [[ -n "$work_dir" ]]; then
    rm -rf "$work_dir"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs the whole suite once (environment assignments for ctest as arguments),
# shows its output, and adds its results to passed/failed. A run without a
# summary line, or one that exits non-zero with nothing failed, counts as one
# failure.
run_suite() {
  local log="$work_dir/ctest-$((++suite_no)).log" rc=0 line
  env "$@" QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 300 2>&1 \
    | tee "$log" || rc=$?
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
  if [[ "$line" =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    local f=${BASH_REMATCH[1]} t=${BASH_REMATCH[2]}
    if [[ "$f" -eq 0 && "$rc" -ne 0 ]]; then
      echo "ctest exited with status $rc; counting the run as one failure."
      f=1
    fi
    passed=$((passed + t - (f > t ? t : f)))
    failed=$((failed + f))
  else
    echo "No ctest summary line; counting the run as one failure."
    failed=$((failed + 1))
  fi
}
suite_no=0

if [[ "${TRUCK_TEST_ONLY_PG_SMOKE:-}" == 1 ]]; then
  truck_install_packages
  pg_start
  "$PG_BIN/psql" -h 127.0.0.1 -p "$pg_port" -U postgres -d "$PG_DB" -c 'select 1'
  pg_stop
  echo "PostgreSQL smoke test passed."
  exit 0
fi

# Each phase's wall time, printed before the closing count so CI's time can be
# read from its log.
phase_times=()
phase_start=$SECONDS
end_phase() {
  phase_times+=("$1 $((SECONDS - phase_start)) s")
  phase_start=$SECONDS
}

if ! truck_install_packages; then
  echo "Installing packages failed."
  echo "0 passed, 1 failed"
  exit 1
fi
if ! scripts/check_layers.sh; then
  echo "An include reaches into a higher layer."
  echo "0 passed, 1 failed"
  exit 1
fi
if ! scripts/check_architecture.sh; then
  echo "ARCHITECTURE.md names a file or member the tree does not have."
  echo "0 passed, 1 failed"
  exit 1
fi
end_phase install
if ! truck_build; then
  echo "Build failed."
  echo "0 passed, 1 failed"
  exit 1
fi
end_phase build

work_dir="$(mktemp -d /tmp/truck-test.XXXXXX)"

echo "== SQLite =="
run_suite -u TRUCK_TEST_PG
end_phase SQLite

if pg_start && pool_start; then
  echo "== PostgreSQL =="
  run_suite TRUCK_TEST_PG="host=127.0.0.1 port=$pg_port dbname=$PG_DB user=postgres sslmode=disable" \
    TRUCK_TEST_PG_TLS="$pg_dir/tls" "${pool_env[@]}"
else
  echo "== PostgreSQL =="
  echo "Could not start the throwaway PostgreSQL server; counting the run as one failure."
  failed=$((failed + 1))
fi
pg_stop
end_phase PostgreSQL

echo "Times: $(IFS=','; echo "${phase_times[*]}" | sed 's/,/, /g')"
echo "$passed passed, $failed failed"
if [[ "$failed" -eq 0 ]]; then
  exit 0
fi
exit 1
