#!/usr/bin/env bash
# Installs the Debian packages the build needs when some are missing (as root), for ./test.sh and
# ./run.sh alike.
#
#   tools/packages.sh converter   what building the converter needs (./run.sh)
#   tools/packages.sh all         that, and the tests, benchmarks and fuzz targets (./test.sh)
#
# Messages go to standard error; the status is 1 when packages are missing and cannot be installed.
set -euo pipefail

CONVERTER_PACKAGES=(cmake ninja-build g++ ccache pkg-config rapidjson-dev libfreetype-dev liblzma-dev libsnappy-dev
                    libcairo2-dev zlib1g-dev hershey-fonts-data libjpeg-dev fonts-dejavu-core
                    fonts-wqy-microhei libmimalloc-dev)
# The page tests look at rendered pages with numpy and PIL; matplotlib and scipy are for the visual
# comparison with ezdxf's drawing add-on.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev python3-ezdxf clang libclang-rt-14-dev qpdf poppler-utils
               librsvg2-bin locales nodejs python3-numpy python3-pil python3-matplotlib python3-scipy)

case ${1:-all} in
    converter) packages=("${CONVERTER_PACKAGES[@]}") ;;
    all)
        packages=("${CONVERTER_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
        # Debian's nodejs comes without npm, which installs the tests' independent DWG reader.
        command -v npm >/dev/null || packages+=(npm)
        ;;
    *) echo "usage: $0 converter|all" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
        echo "Installing: ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get install -y -q "${missing[@]}" >/dev/null \
            || { apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null; }
    else
        echo "Missing packages (install them as root): ${missing[*]}" >&2
        exit 1
    fi
fi
