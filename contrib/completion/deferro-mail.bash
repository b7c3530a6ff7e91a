# bash completion for deferro-mail: commands, options, mailbox names and the IDs of the messages
# of the mail home the command line names (--home, else $DEFERRO_HOME, else ~/.deferro-mail when it exists, else
# $XDG_DATA_HOME/deferro-mail, else ~/.local/share/deferro-mail).

_deferro_mail_home() {
  local i
  for ((i = 1; i < ${#COMP_WORDS[@]} - 1; i++)); do
    if [[ ${COMP_WORDS[i]} == --home ]]; then
      printf '%s\n' "${COMP_WORDS[i + 1]/#\~/$HOME}"
      return
    fi
  done
  if [[ -n $DEFERRO_HOME ]]; then
    printf '%s\n' "$DEFERRO_HOME"
  elif [[ -e $HOME/.deferro-mail ]]; then
    printf '%s\n' "$HOME/.deferro-mail"
  elif [[ $XDG_DATA_HOME == /* ]]; then
    printf '%s\n' "$XDG_DATA_HOME/deferro-mail"
  else
    printf '%s\n' "$HOME/.local/share/deferro-mail"
  fi
}

# The IDs are the maildir names of the home's messages, without their flags.
_deferro_mail_ids() {
  local home file
  home=$(_deferro_mail_home)
  for file in "$home"/Library/Mail/*/*.maildir/{cur,new}/*; do
    [[ -f $file ]] || continue
    file=${file##*/}
    printf '%s\n' "${file%%:*}"
  done
}

_deferro_mail() {
  local cur prev command i
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="init import sendmail list show retry compose reopen reschedule cancel run status inspect screenshot demo"
  local globals="--home --host-version --now --tz --locale --lang --alert-answer --alert-suppress
    --verbose --open-urls --help"
  local mailboxes="outbox inbox drafts sent"

  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --home | --host-version | --now | --tz | --locale | --lang | --alert-answer) ((i++)) ;;
      -*) ;;
      *)
        command=${COMP_WORDS[i]}
        break
        ;;
    esac
  done

  case $prev in
    --home | --body-file | --attach | --out | --smtp-secret-file)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --alert-answer)
      COMPREPLY=($(compgen -W "default alternate" -- "$cur"))
      return
      ;;
    --mailbox)
      COMPREPLY=($(compgen -W "$mailboxes" -- "$cur"))
      return
      ;;
    --id)
      COMPREPLY=($(compgen -W "$(_deferro_mail_ids)" -- "$cur"))
      return
      ;;
    --scale)
      COMPREPLY=($(compgen -W "1 2" -- "$cur"))
      return
      ;;
    --later)
      COMPREPLY=($(compgen -W "in: today: tomorrow: workday: at: cancel" -- "$cur"))
      compopt -o nospace 2>/dev/null
      return
      ;;
    --host-version)
      COMPREPLY=($(compgen -W "5 6 7 8 9 10 11 12 13" -- "$cur"))
      return
      ;;
    --tz)
      COMPREPLY=($(compgen -W "$(cd /usr/share/zoneinfo 2>/dev/null && find . -type f ! -name '*.*' | sed 's|^\./||')" -- "$cur"))
      return
      ;;
  esac

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$globals" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi

  local actions="--send --keep --now --cancel --later --draft"
  local options
  case $command in
    init) options="--address --smtp --smtp-user --smtp-secret-file --smtp-secret-env" ;;
    import) options="--mailbox --later" ;;
    sendmail) options="-t -i -oi -f -F -v --later --" ;;
    list) options="--json --scheduled --failed --overdue --since --until" ;;
    show) options="--json" ;;
    compose) options="--to --cc --bcc --from --subject --body --body-file --attach $actions" ;;
    reopen) options="$actions" ;;
    run) options="--for --until --no-notify" ;;
    status) options="--json" ;;
    inspect) options="--json --popover" ;;
    screenshot) options="--out --scale --mailbox --id --popover" ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
    return
  fi
  case $command in
    import) COMPREPLY=($(compgen -f -- "$cur")) ;;
    list) COMPREPLY=($(compgen -W "$mailboxes delivered" -- "$cur")) ;;
    show | reopen | reschedule | cancel | retry) COMPREPLY=($(compgen -W "$(_deferro_mail_ids)" -- "$cur")) ;;
    inspect) COMPREPLY=($(compgen -W "menu compose dialog update-dialog" -- "$cur")) ;;
    screenshot) COMPREPLY=($(compgen -W "dialog update-dialog compose list viewer alert" -- "$cur")) ;;
  esac
}

complete -F _deferro_mail deferro-mail
