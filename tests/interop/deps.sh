#!/usr/bin/env bash
# Installs what the LibreOffice interop check and its corpus generator need.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$here/../../scripts/deps.sh" "$here/packages.txt"
