#!/usr/bin/env python3
# A TCP relay that holds every piece of data for a while before passing it on, so that a server on
# this machine answers as one on a network does (each round trip costs twice the delay). For
# benchmarks only.
#   bench/latency_proxy.py LISTEN_PORT TARGET_PORT DELAY_MS     (127.0.0.1 on both sides)
import asyncio
import sys

if any(a in ("-h", "--help") for a in sys.argv[1:]):
    print(open(__file__).read().split("\nimport", 1)[0].replace("# ", "").split("\n", 1)[1])
    sys.exit(0)


async def relay(reader, writer, delay):
    loop = asyncio.get_running_loop()
    try:
        while data := await reader.read(65536):
            loop.call_later(delay, writer.write, data)
    except ConnectionError:
        pass
    loop.call_later(delay, writer.close)


async def main(listen, target, delay):
    async def accept(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(relay(client_reader, server_writer, delay), relay(server_reader, client_writer, delay))

    server = await asyncio.start_server(accept, "127.0.0.1", listen)
    async with server:
        await server.serve_forever()


asyncio.run(main(int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]) / 1000))
