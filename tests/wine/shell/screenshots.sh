# Sourced by the Wine test scripts that keep screenshots in the folder $work.
#   shoot NAME OUTPUT   prints a driver stage's OUTPUT and, when it has a line
#                       "rect L T R B", saves that part of the screen as $work/NAME.png
shoot() {
  local name=$1 output=$2
  echo "$output"
  local rect
  rect=$(printf '%s\n' "$output" | tr -d '\r' | awk '/^rect /{print $2, $3, $4, $5}')
  if [ -n "$rect" ]; then
    set -- $rect
    import -window root -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" "$work/$name.png" &&
      echo "screenshot: $work/$name.png"
  fi
}
