# Sourced by end-to-end scripts that print: a CUPS server of the test's own, on a free port of
# 127.0.0.1, with queues that keep every job. Each job's document lands in
# $cups_dir/out/QUEUE/job-N.pdf and its title, copies and options in job-N.txt beside it, so a test
# checks the jobs that really reached the queue: their number, order, paper and pages.
#
#   source cups_queue.sh
#   cups_queue_start "$work/cups" Queue_A Queue_B   # exports CUPS_SERVER; fails without cupsd
#   ... run the host ...
#   cups_queue_jobs Queue_A                         # "title<TAB>media<TAB>copies<TAB>pdf", job order
#   cups_queue_stop                                  # the caller's EXIT trap calls it too
#
# The queues offer the papers A4, A3, A2, A1 and A0 (A4 the default; margins of 12 points) and
# accept PDF as it is. The
# server runs as the user who starts it; nothing outside $cups_dir is written.

cups_queue_fail() {
  echo "cups_queue: $*" >&2
  [[ -n ${cups_dir:-} && -f $cups_dir/log/error_log ]] && tail -20 "$cups_dir/log/error_log" >&2
  return 1
}

cups_queue_ppd() {
  cat <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUORLIN.PPD"
*Manufacturer: "Quorlin"
*Product: "(Quorlin Test Queue)"
*ModelName: "Quorlin Test Queue"
*ShortNickName: "Quorlin Test Queue"
*NickName: "Quorlin Test Queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageSize A2/A2: "<</PageSize[1191 1684]>>setpagedevice"
*PageSize A1/A1: "<</PageSize[1684 2384]>>setpagedevice"
*PageSize A0/A0: "<</PageSize[2384 3370]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]>>setpagedevice"
*PageRegion A2/A2: "<</PageSize[1191 1684]>>setpagedevice"
*PageRegion A1/A1: "<</PageSize[1684 2384]>>setpagedevice"
*PageRegion A0/A0: "<</PageSize[2384 3370]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea A3/A3: "12 12 830 1179"
*ImageableArea A2/A2: "12 12 1179 1672"
*ImageableArea A1/A1: "12 12 1672 2372"
*ImageableArea A0/A0: "12 12 2372 3358"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A3/A3: "842 1191"
*PaperDimension A2/A2: "1191 1684"
*PaperDimension A1/A1: "1684 2384"
*PaperDimension A0/A0: "2384 3370"
PPD
}

# The server's configuration, listening on the port $1.
cups_queue_config() {
  cat >"$cups_dir/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$1
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$cups_dir/conf/cups-files.conf" <<CONF
ServerRoot $cups_dir/conf
ServerBin $cups_dir/bin
RequestRoot $cups_dir/spool
CacheDir $cups_dir/cache
StateDir $cups_dir/state
TempDir $cups_dir/spool
AccessLog $cups_dir/log/access_log
ErrorLog $cups_dir/log/error_log
PageLog $cups_dir/log/page_log
CONF
}

# Whether this test's own server runs and answers.
cups_queue_answers() {
  kill -0 "$cups_pid" 2>/dev/null && lpstat -r >/dev/null 2>&1
}

cups_queue_start() {
  cups_dir=$1
  shift
  local cupsd=/usr/sbin/cupsd
  [[ -x $cupsd ]] || { cups_queue_fail "no CUPS server program $cupsd (scripts/deps.sh installs cups-daemon)"; return 1; }
  command -v lpadmin >/dev/null || { cups_queue_fail "no lpadmin (scripts/deps.sh installs cups-client)"; return 1; }
  mkdir -p "$cups_dir"/{conf/ppd,spool,cache,state,log,out,bin/backend} || return 1
  local d
  for d in filter daemon cgi-bin notifier monitor; do
    ln -sfn "/usr/lib/cups/$d" "$cups_dir/bin/$d"
  done
  # The backend of the queues: keep:FOLDER copies the job's document and options into FOLDER.
  cat >"$cups_dir/bin/backend/keep" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct keep "Unknown" "Quorlin keeping queue"'; exit 0; }
dir=${DEVICE_URI#keep:}
cp "${6:-/dev/stdin}" "$dir/job-$1.pdf" &&
  printf 'title=%s\ncopies=%s\noptions=%s\n' "$3" "$4" "$5" >"$dir/job-$1.txt"
BACKEND
  chmod 700 "$cups_dir/bin/backend/keep"
  cups_queue_ppd >"$cups_dir/queue.ppd"
  # A port another program takes between the choice and cupsd's bind makes cupsd end at start:
  # another port is tried then.
  local attempt port i
  for ((attempt = 0; attempt < 5; attempt++)); do
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') || return 1
    cups_queue_config "$port"
    "$cupsd" -f -c "$cups_dir/conf/cupsd.conf" -s "$cups_dir/conf/cups-files.conf" >"$cups_dir/log/cupsd.out" 2>&1 &
    cups_pid=$!
    export CUPS_SERVER=127.0.0.1:$port
    # Only an answer while this server runs counts: another test's server may hold the port.
    for ((i = 0; i < 300; i++)); do
      cups_queue_answers && break
      kill -0 "$cups_pid" 2>/dev/null || break
      sleep 0.1
    done
    cups_queue_answers && break
    cups_queue_stop
  done
  cups_queue_answers || { cups_queue_fail "no CUPS server of the test answers"; return 1; }
  local queue error
  for queue in "$@"; do
    mkdir -p "$cups_dir/out/$queue"
    # A server that has just begun to answer may still drop a connection: lpadmin tries again
    # while it cannot connect, never after the server refused the queue.
    local added=0
    for ((i = 0; i < 20; i++)); do
      error=$(lpadmin -p "$queue" -E -v "keep:$cups_dir/out/$queue" -P "$cups_dir/queue.ppd" 2>&1) && { added=1; break; }
      [[ $error == *"Unable to connect to server"* ]] || break
      sleep 0.1
    done
    ((added)) || { cups_queue_fail "lpadmin cannot add the queue $queue: $error"; return 1; }
  done
}

# Waits until no job of the server is pending or printing (at most 60 seconds).
cups_queue_idle() {
  local i jobs
  for ((i = 0; i < 600; i++)); do
    jobs=$(lpstat -o 2>/dev/null) && [[ -z $jobs ]] && return 0
    sleep 0.1
  done
  cups_queue_fail "jobs still wait after 60 seconds: $(lpstat -o 2>&1)"
}

# The jobs a queue kept, in the order it received them: title, media, copies and the document's
# path, separated by tabs.
cups_queue_jobs() {
  cups_queue_idle || return 1
  local job
  for job in $(ls "$cups_dir/out/$1" | sed -n 's/^job-\([0-9]*\)\.txt$/\1/p' | sort -n); do
    local meta=$cups_dir/out/$1/job-$job.txt
    local title copies media
    title=$(sed -n 's/^title=//p' "$meta")
    copies=$(sed -n 's/^copies=//p' "$meta")
    media=$(sed -n 's/^options=//p' "$meta" | tr ' ' '\n' | sed -n 's/^media=//p' | head -1)
    printf '%s\t%s\t%s\t%s\n' "$title" "$media" "$copies" "$cups_dir/out/$1/job-$job.pdf"
  done
}

cups_queue_stop() {
  if [[ -n ${cups_pid:-} ]]; then
    kill "$cups_pid" 2>/dev/null
    wait "$cups_pid" 2>/dev/null
    cups_pid=
  fi
}
