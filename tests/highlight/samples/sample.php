<html>
<body>
<?php echo "Hello, $name"; ?>
<script language="javascript">var x = 1;</script>
</body>
</html>
