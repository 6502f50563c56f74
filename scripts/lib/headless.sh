# A headless play where there is no display, and one line on what it did (sourced by scripts/run).

# glintor_play_headless PROGRAM SCREENSHOT [OPTION…]: plays PROGRAM headless for 300 frames with a
# screenshot at SCREENSHOT, the player's OPTIONs after these so that theirs win (glintor reads the
# last of an option), then prints what the run did: the frames played and the screenshot written.
# After --help or a failed run it prints nothing more and answers the program's status.
glintor_play_headless() {
  local program=$1 defaults=(--headless --frames 300 --screenshot "$2")
  shift 2
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" "$program" "${defaults[@]}" "$@" || return
  # What glintor read, in the arguments it was given: a value follows its option or joins it by '='.
  local arguments=("${defaults[@]}" "$@") frames screenshot i
  for ((i = 0; i < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
      --help | -h) return 0 ;;
      --frames) frames=${arguments[++i]} ;;
      --screenshot) screenshot=${arguments[++i]} ;;
      --frames=*) frames=${arguments[i]#*=} ;;
      --screenshot=*) screenshot=${arguments[i]#*=} ;;
      --device | --measure-from | --script | --resources | --data-dir) ((++i)) ;;  # game/app/CommandLine.h's other valued options
    esac
  done
  [[ $screenshot == /* ]] || screenshot=$PWD/$screenshot
  echo "No display: played $frames frames headless. Screenshot: $screenshot"
}
