# Sourced first by each of the project's scripts, with the script's arguments: when --help or -h is
# among them it prints the script's opening comment (what it does and how it is called) and ends
# the script before it has done anything.
#   . "$(dirname "${BASH_SOURCE[0]}")/<path to>/scripts/help.sh" "$@"
for folio_help_arg in "$@"; do
  case $folio_help_arg in
    -h | --help)
      # Run on its own (not sourced), it tells about itself.
      sed -n '1{/^#!/d}; /^#/!q; s/^# \{0,1\}//p' "${BASH_SOURCE[1]:-${BASH_SOURCE[0]}}"
      exit 0
      ;;
  esac
done
unset folio_help_arg
