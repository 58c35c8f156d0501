#!/usr/bin/env bash
# The strip that CPack runs on the packaged programs (tools/package.sh sets it as CMAKE_STRIP):
# as Debian's dh_strip does, it also drops the .comment and .note sections nothing needs.
exec strip --remove-section=.comment --remove-section=.note "$@"
