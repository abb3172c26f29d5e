/*
 * Gives the abstract byte stream its class-system members and a helper that reads from the current
 * position to the end through the virtual calls.
 */
#include "kit/runtime/OdStreamBuf.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>
#include <limits>

KV_RX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)

OdStreamBytes odStreamReadRest(OdStreamBuf& stream)
{
    const OdUInt64 start = stream.tell();
    const OdUInt64 length = stream.length();
    const OdUInt64 size = length > start ? length - start : 0;
    // Half the range leaves room for the extra zero byte below.
    if (size > std::numeric_limits<std::size_t>::max() / 2) {
        throw OdError(eOutOfMemory);
    }
    OdStreamBytes data;
    data.length = static_cast<std::size_t>(size);
    // Left unset: the read writes each page once.
    data.bytes = std::make_unique_for_overwrite<char[]>(data.length + 1);
    data.bytes[data.length] = '\0';
    std::size_t done = 0;
    while (done < data.length) {
        // getBytes takes a 32-bit count, so 2.5 GiB arrives as 1, 1 and 0.5 GiB.
        const std::size_t chunk = std::min<std::size_t>(data.length - done, std::size_t(1) << 30);
        stream.getBytes(data.bytes.get() + done, static_cast<OdUInt32>(chunk));
        done += chunk;
    }
    return data;
}
