#!/usr/bin/env python3
"""Writes the sample model: a small shaft-and-bearing assembly on a bench.

Output (next to this script unless a directory is given):
  workbench.gltf        the scene (glTF 2.0, metres, +Y up)
  workbench.bin         vertex and index data
  workbench_label.png   the texture of the label block

Parts: a painted base plate, two painted bearing blocks (one mesh used
twice), a steel shaft with a brass collar, a glass jar, a textured label
block and the floor. A spot light and a point light (KHR_lights_punctual)
light it; the camera frames the assembly. Python 3 standard library only,
so the sample can be rebuilt anywhere: python3 examples/make_sample.py
"""

import json
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- geometry


def box(sx, sy, sz):
    """A box centred on the origin with per-face normals. Each side face's
    texture runs left to right and top to bottom as seen from outside with
    +Y up (glTF texture space: v = 0 is the top row of the image)."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    # (normal, right, up) per face, seen from outside.
    faces = [
        ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
        ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
        ((1, 0, 0), (0, 0, -1), (0, 1, 0)),
        ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
        ((0, 1, 0), (1, 0, 0), (0, 0, -1)),
        ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ]
    half = (hx, hy, hz)
    positions, normals, uvs, indices = [], [], [], []
    for n, r, u in faces:
        base = len(positions)
        for cu, cv in ((-1, 1), (1, 1), (1, -1), (-1, -1)):  # TL, TR, BR, BL
            p = [n[i] * half[i] + cu * r[i] * half[i] + cv * u[i] * half[i] for i in range(3)]
            positions.append(p)
            normals.append(list(n))
            uvs.append([(cu + 1) / 2, (1 - cv) / 2])
        # Counter-clockwise seen from outside.
        indices += [base, base + 3, base + 2, base, base + 2, base + 1]
    return positions, normals, uvs, indices


def cylinder(radius, height, segments=48, caps=True):
    """A cylinder along +Y from y = 0 to y = height."""
    positions, normals, uvs, indices = [], [], [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        for y in (0.0, height):
            positions.append([radius * c, y, radius * s])
            normals.append([c, 0.0, s])
            uvs.append([i / segments, 1.0 - y / height])
    for i in range(segments):
        b0, t0, b1, t1 = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        indices += [b0, t0, t1, b0, t1, b1]
    if caps:
        for y, ny in ((0.0, -1.0), (height, 1.0)):
            centre = len(positions)
            positions.append([0.0, y, 0.0])
            normals.append([0.0, ny, 0.0])
            uvs.append([0.5, 0.5])
            for i in range(segments + 1):
                a = 2 * math.pi * i / segments
                c, s = math.cos(a), math.sin(a)
                positions.append([radius * c, y, radius * s])
                normals.append([0.0, ny, 0.0])
                uvs.append([0.5 + 0.5 * c, 0.5 - 0.5 * s])
            for i in range(segments):
                a, b = centre + 1 + i, centre + 2 + i
                indices += [centre, b, a] if ny > 0 else [centre, a, b]
    return positions, normals, uvs, indices


def translated(mesh, offset):
    positions, normals, uvs, indices = mesh
    moved = [[p[i] + offset[i] for i in range(3)] for p in positions]
    return moved, normals, uvs, indices


# ----------------------------------------------------------------- texture


def png(width, height, pixel):
    """An 8-bit RGB PNG of pixel(x, y) -> (r, g, b), row 0 on top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def label_pixel(x, y, size=128):
    """A label that shows which way is up: a red band on top, a blue band at
    the bottom and a black "F" (which also shows mirroring) between them."""
    cell = size // 16
    cx, cy = x // cell, y // cell
    if cy < 3:
        return (200, 30, 30)
    if cy >= 13:
        return (30, 60, 200)
    stem = 4 <= cx < 7 and 4 <= cy < 12
    top_bar = 4 <= cx < 12 and 4 <= cy < 6
    middle_bar = 4 <= cx < 10 and 7 <= cy < 9
    if stem or top_bar or middle_bar:
        return (20, 20, 20)
    return (235, 225, 200)


# ------------------------------------------------------------ glTF writing


class Gltf:
    def __init__(self, name):
        self.name = name
        self.data = bytearray()
        self.doc = {
            "asset": {"version": "2.0", "generator": "examples/make_sample.py"},
            "extensionsUsed": ["KHR_lights_punctual", "KHR_materials_transmission",
                               "KHR_materials_ior"],
            "scene": 0, "scenes": [], "nodes": [], "meshes": [], "materials": [],
            "accessors": [], "bufferViews": [], "buffers": [],
            "cameras": [], "images": [], "textures": [], "samplers": [],
            "extensions": {"KHR_lights_punctual": {"lights": []}},
        }

    def _view(self, blob, target):
        while len(self.data) % 4:
            self.data.append(0)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.data),
                                        "byteLength": len(blob), "target": target})
        self.data.extend(blob)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, values, kind, component, target):
        flat = [c for v in values for c in (v if isinstance(v, list) else [v])]
        fmt = "<%d%s" % (len(flat), "f" if component == 5126 else "I")
        accessor = {"bufferView": self._view(struct.pack(fmt, *flat), target),
                    "componentType": component, "count": len(values), "type": kind}
        if kind == "VEC3" and component == 5126:
            accessor["min"] = [min(v[i] for v in values) for i in range(3)]
            accessor["max"] = [max(v[i] for v in values) for i in range(3)]
        self.doc["accessors"].append(accessor)
        return len(self.doc["accessors"]) - 1

    def mesh(self, name, mesh, material):
        positions, normals, uvs, indices = mesh
        attributes = {
            "POSITION": self._accessor(positions, "VEC3", 5126, 34962),
            "NORMAL": self._accessor(normals, "VEC3", 5126, 34962),
            "TEXCOORD_0": self._accessor(uvs, "VEC2", 5126, 34962),
        }
        primitive = {"attributes": attributes, "material": material,
                     "indices": self._accessor(indices, "SCALAR", 5125, 34963)}
        self.doc["meshes"].append({"name": name, "primitives": [primitive]})
        return len(self.doc["meshes"]) - 1

    def material(self, name, colour, metallic, roughness, texture=None, transmission=None):
        pbr = {"baseColorFactor": list(colour) + [1.0], "metallicFactor": metallic,
               "roughnessFactor": roughness}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        material = {"name": name, "pbrMetallicRoughness": pbr}
        if transmission is not None:
            material["extensions"] = {
                "KHR_materials_transmission": {"transmissionFactor": transmission},
                "KHR_materials_ior": {"ior": 1.5}}
        self.doc["materials"].append(material)
        return len(self.doc["materials"]) - 1

    def texture(self, uri):
        self.doc["images"].append({"uri": uri})
        if not self.doc["samplers"]:
            self.doc["samplers"].append({"magFilter": 9729, "minFilter": 9987})
        self.doc["textures"].append({"source": len(self.doc["images"]) - 1, "sampler": 0})
        return len(self.doc["textures"]) - 1

    def light(self, light):
        lights = self.doc["extensions"]["KHR_lights_punctual"]["lights"]
        lights.append(light)
        return len(lights) - 1

    def node(self, name, children=(), **fields):
        node = {"name": name}
        node.update(fields)
        if children:
            node["children"] = list(children)
        self.doc["nodes"].append(node)
        return len(self.doc["nodes"]) - 1

    def write(self, directory, roots):
        self.doc["scenes"].append({"name": self.name, "nodes": list(roots)})
        for key in ("images", "textures", "samplers", "cameras"):
            if not self.doc[key]:
                del self.doc[key]
        self.doc["buffers"].append({"uri": self.name + ".bin", "byteLength": len(self.data)})
        with open(os.path.join(directory, self.name + ".bin"), "wb") as out:
            out.write(self.data)
        with open(os.path.join(directory, self.name + ".gltf"), "w") as out:
            json.dump(self.doc, out, indent=1)
            out.write("\n")


def rotation_y(degrees):
    a = math.radians(degrees) / 2
    return [0.0, math.sin(a), 0.0, math.cos(a)]


def rotation_z(degrees):
    a = math.radians(degrees) / 2
    return [0.0, 0.0, math.sin(a), math.cos(a)]


def look_at(eye, target):
    """The rotation quaternion (x, y, z, w) that turns a node's -Z axis from
    eye towards target with +Y as near to up as possible."""
    def norm(v):
        length = math.sqrt(sum(c * c for c in v))
        return [c / length for c in v]

    def cross(a, b):
        return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]

    z = norm([eye[i] - target[i] for i in range(3)])
    x = norm(cross([0.0, 1.0, 0.0], z))
    y = cross(z, x)
    m = [[x[0], y[0], z[0]], [x[1], y[1], z[1]], [x[2], y[2], z[2]]]
    trace = m[0][0] + m[1][1] + m[2][2]
    if trace > 0:
        s = 0.5 / math.sqrt(trace + 1.0)
        return [(m[2][1] - m[1][2]) * s, (m[0][2] - m[2][0]) * s, (m[1][0] - m[0][1]) * s, 0.25 / s]
    if m[0][0] > m[1][1] and m[0][0] > m[2][2]:
        s = 2.0 * math.sqrt(1.0 + m[0][0] - m[1][1] - m[2][2])
        return [0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s]
    if m[1][1] > m[2][2]:
        s = 2.0 * math.sqrt(1.0 + m[1][1] - m[0][0] - m[2][2])
        return [(m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s]
    s = 2.0 * math.sqrt(1.0 + m[2][2] - m[0][0] - m[1][1])
    return [(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s]


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    name = "workbench"
    label = name + "_label.png"
    with open(os.path.join(directory, label), "wb") as out:
        out.write(png(128, 128, label_pixel))

    g = Gltf(name)
    floor_paint = g.material("floor_grey", (0.42, 0.42, 0.40), 0.0, 1.0)
    red_paint = g.material("painted_red", (0.70, 0.06, 0.04), 0.0, 0.35)
    blue_paint = g.material("painted_blue", (0.06, 0.16, 0.55), 0.0, 0.45)
    steel = g.material("steel", (0.78, 0.78, 0.80), 1.0, 0.25)
    brass = g.material("brass", (0.85, 0.62, 0.25), 1.0, 0.30)
    glass = g.material("glass", (0.92, 0.96, 1.0), 0.0, 0.02, transmission=1.0)
    label_paper = g.material("label", (1.0, 1.0, 1.0), 0.0, 0.7, texture=g.texture(label))

    # Millimetre-sized parts, in metres.
    floor_mesh = g.mesh("floor", translated(box(0.9, 0.01, 0.7), (0.0, -0.005, 0.0)), floor_paint)
    plate_mesh = g.mesh("base_plate", box(0.26, 0.02, 0.14), red_paint)
    bearing_mesh = g.mesh("bearing_block", box(0.045, 0.07, 0.065), blue_paint)
    shaft_mesh = g.mesh("shaft", translated(cylinder(0.012, 0.24), (0.0, -0.12, 0.0)), steel)
    collar_mesh = g.mesh("collar", translated(cylinder(0.022, 0.02), (0.0, -0.01, 0.0)), brass)
    jar_mesh = g.mesh("glass_jar", cylinder(0.035, 0.09, caps=True), glass)
    label_mesh = g.mesh("label_block", box(0.08, 0.08, 0.08), label_paper)

    shaft_axis = rotation_z(90.0)  # the cylinders are modelled along +Y
    shaft_assembly = g.node("shaft_assembly", [
        g.node("shaft", mesh=shaft_mesh, rotation=shaft_axis),
        g.node("collar", mesh=collar_mesh, rotation=shaft_axis),
    ], translation=[0.0, 0.075, 0.0])
    bearing_assembly = g.node("bearing_assembly", [
        g.node("base_plate", mesh=plate_mesh, translation=[0.0, 0.01, 0.0]),
        g.node("bearing_block_left", mesh=bearing_mesh, translation=[-0.08, 0.055, 0.0]),
        g.node("bearing_block_right", mesh=bearing_mesh, translation=[0.08, 0.055, 0.0],
               rotation=rotation_y(180.0)),
        shaft_assembly,
    ], translation=[0.0, 0.0, -0.03])

    # Photometric units: candela for the spot and the point light.
    key_position = [0.22, 0.42, 0.36]
    key = g.node("key_light", translation=key_position,
                 rotation=look_at(key_position, [0.0, 0.04, 0.0]),
                 extensions={"KHR_lights_punctual": {"light": g.light({
                     "name": "key_spot", "type": "spot", "color": [1.0, 0.97, 0.92],
                     "intensity": 420.0,
                     "spot": {"innerConeAngle": 0.35, "outerConeAngle": 0.6}})}})
    fill = g.node("fill_light", translation=[-0.45, 0.30, 0.20],
                  extensions={"KHR_lights_punctual": {"light": g.light({
                      "name": "fill_point", "type": "point", "color": [0.85, 0.9, 1.0],
                      "intensity": 150.0})}})

    camera_position = [0.34, 0.25, 0.46]
    g.doc["cameras"].append({"name": "view", "type": "perspective", "perspective": {
        "yfov": math.radians(38.0), "aspectRatio": 4.0 / 3.0, "znear": 0.01, "zfar": 10.0}})
    camera = g.node("camera", camera=0, translation=camera_position,
                    rotation=look_at(camera_position, [0.0, 0.035, 0.0]))

    workbench = g.node("workbench", [
        g.node("floor", mesh=floor_mesh),
        bearing_assembly,
        g.node("glass_jar", mesh=jar_mesh, translation=[0.19, 0.0, 0.10]),
        g.node("label_block", mesh=label_mesh, translation=[-0.19, 0.04, 0.09],
               rotation=rotation_y(25.0)),
    ])
    g.write(directory, [workbench, key, fill, camera])


if __name__ == "__main__":
    main()
