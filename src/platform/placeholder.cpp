// replaced when the platform layer lands
