# The player's relative paths, made absolute before scripts/run leaves the folder they were
# typed in for the checkout's (sourced by scripts/run).

# glintor_absolute_paths RESULT FOLDER [OPTION…]: sets the array named RESULT to the OPTIONs,
# with each relative value of glintor's path options (--screenshot, --data-dir, --script,
# --resources; "--option value" or "--option=value") joined to FOLDER, so that it names what it
# named there. Other values stay as they are, and so does an empty one, which glintor refuses.
glintor_absolute_paths() {
  local -n absolute=$1
  local folder=$2 i
  shift 2
  absolute=("$@")
  for ((i = 0; i < ${#absolute[@]}; i++)); do
    case ${absolute[i]} in
      --screenshot=?* | --data-dir=?* | --script=?* | --resources=?*)
        [[ ${absolute[i]#*=} == /* ]] || absolute[i]=${absolute[i]%%=*}=$folder/${absolute[i]#*=} ;;
      --screenshot | --data-dir | --script | --resources)
        ((++i))
        [[ -z ${absolute[i]-} || ${absolute[i]} == /* ]] || absolute[i]=$folder/${absolute[i]} ;;
      --device | --frames | --measure-from) ((++i)) ;;  # game/app/CommandLine.h's other valued options
    esac
  done
}
