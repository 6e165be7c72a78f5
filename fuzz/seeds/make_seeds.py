#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (standard library only):
small self-contained glTF and GLB models that reach every part of the host
program's reading (node tree, indexed and sparse accessors, strips, a
material with an embedded PNG texture, lights and a camera, GPU instances,
vertex colours and required extensions), and a valid settings file."""
import base64
import json
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def png_2x2():
    raw = b"".join(b"\0" + bytes([255, 0, 0, 0, 255, 0]) for _ in range(2))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def model():
    positions = struct.pack("<12f", 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0)
    normals = struct.pack("<12f", *([0, 0, 1] * 4))
    uvs = struct.pack("<8f", 0, 0, 1, 0, 1, 1, 0, 1)
    indices = struct.pack("<6H", 0, 1, 2, 0, 2, 3)
    sparse_indices = struct.pack("<2B", 1, 3) + b"\0\0"
    sparse_values = struct.pack("<6f", 2, 0, 0, 0, 2, 0)
    image = png_2x2()
    parts = [positions, normals, uvs, indices, sparse_indices, sparse_values, image]
    views, data = [], b""
    for part in parts:
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(part)})
        data += part + b"\0" * (-len(part) % 4)
    gltf = {
        "asset": {"version": "2.0"},
        "extensionsUsed": ["KHR_lights_punctual", "KHR_materials_transmission", "EXT_mesh_gpu_instancing"],
        "extensionsRequired": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {"lights": [
            {"type": "spot", "intensity": 500, "spot": {"outerConeAngle": 0.5}},
            {"type": "directional", "color": [1, 0.9, 0.8], "intensity": 3}]}},
        "scene": 0,
        "scenes": [{"nodes": [0, 3, 4, 5]}],
        "nodes": [
            {"name": "assembly", "children": [1, 2], "translation": [0, 0.1, 0]},
            {"name": "part", "mesh": 0, "rotation": [0, 0.38, 0, 0.92]},
            {"name": "sparse part", "mesh": 1, "scale": [2, 1, 1]},
            {"camera": 0, "translation": [0, 0, 3]},
            {"extensions": {"KHR_lights_punctual": {"light": 0}},
             "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2, 2, 1]},
            {"name": "instanced", "mesh": 0,
             "extensions": {"EXT_mesh_gpu_instancing": {"attributes": {"TRANSLATION": 0, "SCALE": 1}}}},
        ],
        "cameras": [{"type": "perspective", "perspective": {"yfov": 0.7, "znear": 0.01}}],
        "meshes": [
            {"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 1}, "indices": 3,
                             "material": 0}]},
            {"primitives": [{"attributes": {"POSITION": 4}, "mode": 5, "material": 1}]},
        ],
        "materials": [
            {"name": "label", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0}},
            {"name": "glass", "extensions": {"KHR_materials_transmission": {"transmissionFactor": 1}}},
        ],
        "textures": [{"source": 0}],
        "images": [{"bufferView": 6, "mimeType": "image/png"}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
             "min": [0, 0, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"},
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
             "sparse": {"count": 2, "indices": {"bufferView": 4, "componentType": 5121},
                        "values": {"bufferView": 5}}},
        ],
        "bufferViews": views,
        "buffers": [{"byteLength": len(data)}],
    }
    return gltf, data


def write(name, content):
    folder = os.path.join(here, name.split("/")[0])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(here, name), "wb") as file:
        file.write(content)


def main():
    gltf, data = model()
    embedded = dict(gltf, buffers=[{"byteLength": len(data),
                                    "uri": "data:application/octet-stream;base64," +
                                           base64.b64encode(data).decode()}])
    write("HostModelFuzz/embedded.gltf", json.dumps(embedded).encode())
    text = json.dumps(gltf).encode()
    text += b" " * (-len(text) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + data
    write("HostModelFuzz/binary.glb", struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)
    settings = "22 serialization::archive 17 0 0 16 2.00000000000000004e-02 8 800 600 8 D:\\cache 1 0"
    write("SettingsFuzz/settings.txt", settings.encode("utf-16-le"))


if __name__ == "__main__":
    main()
