# Sourced first by each of the project's scripts, with the script's arguments: when --help or -h is
# among them it prints the script's opening comment (what it does and how it is called), and when
# --version is, the name of the script and FolioSet's version; either way it ends the script before
# it has done anything.
#   . "$(dirname "${BASH_SOURCE[0]}")/<path to>/scripts/help.sh" "$@"
for folio_help_arg in "$@"; do
  case $folio_help_arg in
    -h | --help)
      # Run on its own (not sourced), it tells about itself.
      sed -n '1{/^#!/d}; /^#/!q; s/^# \{0,1\}//p' "${BASH_SOURCE[1]:-${BASH_SOURCE[0]}}"
      exit 0
      ;;
    --version)
      # The version is set in one place, the project's CMake version; installed, the packages carry
      # it in share/folioset/VERSION beside scripts/.
      folio_help_top="$(dirname "${BASH_SOURCE[0]}")/.."
      if [ -f "$folio_help_top/VERSION" ]; then
        folio_help_version=$(cat "$folio_help_top/VERSION")
      else
        folio_help_version=$(sed -n 's/^project(FolioSet VERSION \([0-9.]*\).*/\1/p' "$folio_help_top/CMakeLists.txt")
      fi
      # An installed command (/usr/bin/folioset-demo) names itself in FOLIO_COMMAND.
      echo "${FOLIO_COMMAND:-$(basename "${BASH_SOURCE[1]:-${BASH_SOURCE[0]}}")} (FolioSet) ${folio_help_version:-unknown}"
      exit 0
      ;;
  esac
done
unset folio_help_arg
unset FOLIO_COMMAND  # it names the command run, not the scripts that one runs
